// A skinned window laid out at a scale that fits the screen: the scale, the scaled layout keys
// and readers, scaled pictures, and a window kept on the screen.
#include "skin_test_support.h"

#include "skin/focus_order.h"
#include "skin/layout_readers.h"
#include "skin/window_scale.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace qelvar {
namespace {

TEST(WindowScaleTest, AWindowIsScaledOnlyWhenItDoesNotFit) {
    const QSize drawn(1290, 476);
    struct Case {
        QRect available;
        double scale;
    } cases[] = {
        {QRect(0, 0, 1600, 1000), 1.0},
        {QRect(0, 0, 1290, 476), 1.0},
        {QRect(0, 0, 1280, 680), 0.992}, // 1920 x 1080 at 150 %, less a panel
        {QRect(0, 0, 960, 540), 0.744},  // at 200 %
        {QRect(0, 0, 2000, 400), 0.840}, // the height decides
        {QRect(), 1.0},                  // nothing known of the screen
    };
    for (const auto& c : cases) {
        const double scale = FitScale(drawn, c.available);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.available.width() << "x" << c.available.height();
        if (!c.available.isEmpty()) {
            EXPECT_LE(qRound(drawn.width() * scale), c.available.width());
            EXPECT_LE(qRound(drawn.height() * scale), c.available.height());
        }
    }
}

TEST(WindowScaleTest, ScaledKeysKeepNeighboursTouchingAndUnusedKeysUnused) {
    // Keys side by side on a 40-pixel grid stay side by side at an awkward scale.
    for (double scale : {0.744, 0.992, 0.5}) {
        SCOPED_TRACE(scale);
        for (int x = 32; x < 900; x += 40) {
            const LayoutKey a = ScaleLayoutKey({x, 124, 40, 40}, scale);
            const LayoutKey b = ScaleLayoutKey({x + 40, 124, 40, 40}, scale);
            EXPECT_EQ(a.x + a.w, b.x);
            EXPECT_NEAR(a.w, 40 * scale, 1.0);
        }
        EXPECT_TRUE(ScaleLayoutKey({1, 1, 80, 20}, scale).IsUnused());
    }
    EXPECT_EQ(ScaleLayoutKey({12, 34, 56, 78}, 1.0), (LayoutKey{12, 34, 56, 78}));
}

TEST(WindowScaleTest, ReadersPlaceAtTheScaleAndAnUnusedButtonStaysDisabled) {
    test::EnsureApplication();
    test::TempDir dir;
    const std::string ini = dir.File("Skin.ini");
    ASSERT_TRUE(test::WriteText(ini, "[BUTTONINFO]\nKEY=100,40,60,20\nUNUSED=1,1,80,20\n"));
    PictureSet set;
    set.Build(test::SolidImage(QSize(400, 300), qRgb(1, 2, 3)), QSize(200, 150), 0.5);
    EXPECT_EQ(set.SurfaceSize(), QSize(300, 250));
    QWidget parent;
    CPngButton key(&parent), unused(&parent);
    const ButtonPictures pictures{set, set, set, set, set};
    EXPECT_EQ(LayoutImageButton(key, ini, kLayoutSection, "KEY", pictures, 0.5),
              (LayoutKey{100, 40, 60, 20})); // the key as the file gives it
    EXPECT_EQ(key.geometry(), QRect(50, 20, 30, 10));
    EXPECT_EQ(key.OffsetX(), 50); // its face comes from the scaled picture at its own place
    EXPECT_EQ(key.OffsetY(), 20);
    LayoutImageButton(unused, ini, kLayoutSection, "UNUSED", pictures, 0.5);
    EXPECT_FALSE(unused.isEnabled());
    QWidget moved(&parent);
    moved.resize(10, 10);
    LayoutPosition(moved, ini, kLayoutSection, "KEY", 0.5);
    EXPECT_EQ(moved.pos(), QPoint(50, 20));
}

TEST(WindowScaleTest, AWindowIsMovedInsideTheAvailableArea) {
    const QRect area(0, 30, 1280, 690);
    struct Case {
        QRect window;
        QPoint placed;
    } cases[] = {
        {QRect(100, 100, 1000, 400), QPoint(100, 100)}, // inside already
        {QRect(600, 100, 1000, 400), QPoint(280, 100)}, // off the right side
        {QRect(-50, 0, 1000, 400), QPoint(0, 30)},      // above and left
        {QRect(10, 500, 1000, 400), QPoint(10, 320)},   // below
        {QRect(40, 40, 1400, 800), QPoint(0, 30)},      // larger: its corner inside
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceInside(c.window, area), c.placed) << c.window.x() << "," << c.window.y();
}

} // namespace
} // namespace qelvar

namespace qelvar {
namespace {

TEST(FocusOrderTest, GroupsInTurnAndWithinEachRowByRowLeftToRight) {
    // A title bar, two rows of keys (one tall key spanning both) and a panel beside them.
    const std::vector<FocusPlace> places = {
        {1, QRect(900, 10, 30, 30), 0},    {2, QRect(400, 10, 100, 30), 0},
        {10, QRect(80, 140, 40, 40), 1},   {11, QRect(30, 100, 40, 40), 1},
        {12, QRect(30, 140, 40, 40), 1},   {13, QRect(80, 100, 40, 40), 1},
        {14, QRect(130, 100, 40, 80), 1}, // the tall key goes with the first row it touches
        {20, QRect(1000, 60, 200, 24), 3}, {21, QRect(1000, 30, 200, 24), 3},
    };
    EXPECT_EQ(FocusOrder(places), (std::vector<int>{2, 1, 11, 13, 14, 12, 10, 21, 20}));
}

} // namespace
} // namespace qelvar
