// Where the combined assignment dialog opens beside its key, on a 1600 x 1000 screen that
// starts at (1600, 0) (the second of two screens).
#include "editors/dialog_placement.h"

#include <gtest/gtest.h>

namespace qelvar {
namespace {

const ScreenRect kScreen{1600, 0, 1600, 1000};
constexpr int kWidth = 620;
constexpr int kHeight = 466;

TEST(DialogPlacementTest, FirstCornerWithRoomWins) {
    const struct {
        const char* where;
        ScreenRect key;
        ScreenPoint expected;
    } cases[] = {
        {"top left: right and below", {1700, 100, 40, 40}, {1740, 140}},
        {"bottom left: right and above", {1700, 900, 40, 40}, {1740, 434}},
        {"top right: left and below", {3000, 100, 40, 40}, {2380, 140}},
        {"bottom right: left and above", {3000, 900, 40, 40}, {2380, 434}},
        {"exactly enough room to the right and below",
         {1600 + 980 - 40, 534 - 40, 40, 40},
         {2580, 534}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceBesideKey(c.key, kWidth, kHeight, kScreen), c.expected) << c.where;
}

TEST(DialogPlacementTest, WithoutRoomAtAnyCornerTheDialogStaysOnTheScreen) {
    const ScreenRect small{0, 0, 800, 600};
    // The middle of a small screen: no corner has room; the dialog moves back from the edges.
    EXPECT_EQ(PlaceBesideKey({380, 280, 40, 40}, kWidth, kHeight, small), (ScreenPoint{180, 134}));
    // A dialog larger than the screen keeps its top-left corner on it.
    EXPECT_EQ(PlaceBesideKey({380, 280, 40, 40}, 900, 700, small), (ScreenPoint{0, 0}));
}

TEST(DialogPlacementTest, MacroEditModeIsCentred) {
    EXPECT_EQ(PlaceCentred(kWidth, kHeight, kScreen), (ScreenPoint{1600 + 490, 267}));
}

} // namespace
} // namespace qelvar
