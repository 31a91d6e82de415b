#include "model/lighting_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace qelvar {
namespace {

TEST(HueWheelTest, AnchorsAndEntriesBetweenThem) {
    struct Case {
        int entry;
        Colour rgb;
    } cases[] = {
        {0, MakeColour(255, 1, 0)},     {31, MakeColour(255, 255, 0)},
        {32, MakeColour(248, 255, 0)},  {63, MakeColour(0, 255, 0)},
        {64, MakeColour(0, 255, 1)},    {100, MakeColour(0, 194, 255)},
        {127, MakeColour(0, 0, 255)},   {128, MakeColour(1, 0, 255)},
        {170, MakeColour(255, 0, 124)}, {191, MakeColour(255, 0, 0)},
        {-1, MakeColour(255, 0, 0)},    {192, MakeColour(255, 1, 0)},
        {-192, MakeColour(255, 1, 0)},  {384 + 63, MakeColour(0, 255, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WheelColour(c.entry), c.rgb) << c.entry;
    // Each step changes one channel, and never by more than the table's largest step.
    for (int n = 0; n < int(kHueWheelSize); ++n) {
        const Colour a = WheelColour(n), b = WheelColour(n + 1);
        const int changed = (Red(a) != Red(b)) + (Green(a) != Green(b)) + (Blue(a) != Blue(b));
        EXPECT_EQ(changed, 1) << n;
    }
}

TEST(PreviewPhaseTest, WrapsInBothDirections) {
    struct Case {
        int mode;
        bool multicolour, forward;
        int phase, next;
    } cases[] = {
        {1, true, true, 189, 6},    // 192-entry wheel, step 9
        {1, true, false, 3, 186},   //
        {1, false, true, 93, 4},    // 96-entry level table, step 7
        {2, false, false, 0, 124},  // 128-entry level table, step 4
        {5, true, false, 1, 127},   // breathing, step 2
        {12, true, true, 190, 1},   // rows, step 3
        {18, false, false, 1, 191}, // rings, step 2
        {1, false, true, 150, 61},  // a phase left from the wheel (the switch went off) wraps
        {6, true, true, 7, 7},      // static: no phase
    };
    for (const Case& c : cases) {
        PreviewSettings s{c.mode, c.multicolour, c.forward, kWhite};
        PreviewState state{41, c.phase};
        PreviewState next = NextPreviewState(s, state);
        EXPECT_EQ(next.phase, c.next) << c.mode << " " << c.phase;
        EXPECT_EQ(next.tick, 42u);
    }
}

// A small keyboard: a function row, a gap, then three rows; a key two rows tall.
std::vector<KeyPlace> SmallKeyboard() {
    std::vector<KeyPlace> places;
    int id = 1;
    for (int c = 0; c < 23; c += 2)
        places.push_back({id++, c * 40, 0, 38, 38}); // row 0
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 22; ++c)
            places.push_back({id++, c * 40, 54 + r * 40, 38, 38});
    places.push_back({id++, 22 * 40, 54, 38, 78}); // tall key of rows 1 and 2
    return places;
}

TEST(PreviewLayoutTest, RowsColumnsCellsAndOrderFollowThePicture) {
    const auto places = SmallKeyboard();
    const PreviewLayout layout = BuildPreviewLayout(places);
    ASSERT_EQ(layout.keys.size(), places.size());
    const PreviewKey& first = layout.keys.front();
    EXPECT_EQ(first.row, 0);
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(first.order, 0);
    const PreviewKey& tall = layout.keys.back();
    EXPECT_EQ(tall.row, 1);
    EXPECT_EQ(tall.column, kPreviewColumns - 1);
    EXPECT_EQ(tall.cellColumn, kPreviewCells - 1);
    std::set<int> rows, orders, shuffled;
    for (const PreviewKey& k : layout.keys) {
        rows.insert(k.row);
        orders.insert(k.order);
        shuffled.insert(k.shuffled);
        EXPECT_LT(k.cellRow, kPreviewCells);
        EXPECT_LT(k.column, kPreviewColumns);
    }
    EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3}));
    // Both orders hold every key once.
    EXPECT_EQ(orders.size(), places.size());
    EXPECT_EQ(shuffled.size(), places.size());
    EXPECT_EQ(*orders.rbegin(), int(places.size()) - 1);
    // Row by row: the last key of the order is the last one of the bottom row.
    const auto last =
        std::find_if(layout.keys.begin(), layout.keys.end(),
                     [&](const PreviewKey& k) { return k.order == int(places.size()) - 1; });
    EXPECT_EQ(last->row, 3);
}

TEST(LightingPreviewTest, WhatEachKindOfModeShows) {
    const PreviewLayout layout = BuildPreviewLayout(SmallKeyboard());
    for (int mode : {7, 8, 9, 17, 19, 0, 20})
        EXPECT_TRUE(LightingPreview({mode, true, true, kWhite}, layout, {}).empty()) << mode;
    EXPECT_EQ(PreviewKindOf(20), PreviewKind::KeyColours);
    EXPECT_EQ(PreviewKindOf(17), PreviewKind::NoFrames);

    // Rows change colour together, each row 32 wheel entries on.
    auto rows = LightingPreview({12, true, true, kWhite}, layout, {5, 30});
    for (size_t k = 0; k < layout.keys.size(); ++k)
        EXPECT_EQ(rows[k], WheelColour(30 + 32 * layout.keys[k].row));
    // The static rainbow: cell row r shows wheel entry 131 - 11 r; without it the main colour.
    auto still = LightingPreview({6, true, true, kWhite}, layout, {});
    for (size_t k = 0; k < layout.keys.size(); ++k)
        EXPECT_EQ(still[k], WheelColour(131 - 11 * layout.keys[k].cellRow));
    const Colour teal = MakeColour(0, 128, 128);
    auto plain = LightingPreview({6, false, true, teal}, layout, {});
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [&](Colour c) { return c == teal; }));
    // A level table scales the main colour and never brightens it.
    for (int phase = 0; phase < 96; phase += 5)
        for (Colour c : LightingPreview({1, false, true, teal}, layout, {0, phase}))
            EXPECT_TRUE(Red(c) == 0 && Green(c) <= 128 && Green(c) == Blue(c));
}

TEST(LightingPreviewTest, TheFreeAnimationsMoveAndARestartBeginsThemAgain) {
    const PreviewLayout layout = BuildPreviewLayout(SmallKeyboard());
    for (int mode : {10, 13, 14, 15, 16}) {
        SCOPED_TRACE(mode);
        const PreviewSettings s{mode, true, true, kWhite};
        PreviewState state;
        const auto first = LightingPreview(s, layout, state);
        std::set<std::vector<Colour>> frames;
        int lit = 0;
        for (int tick = 0; tick < 60; ++tick) {
            const auto frame = LightingPreview(s, layout, state);
            frames.insert(frame);
            lit += int(std::count_if(frame.begin(), frame.end(), [](Colour c) { return c != 0; }));
            state = NextPreviewState(s, state);
        }
        EXPECT_GT(frames.size(), 15u); // it moves
        EXPECT_GT(lit, 60);            // and lights keys
        EXPECT_EQ(LightingPreview(s, layout, PreviewState{}), first);
    }
}

} // namespace
} // namespace qelvar
