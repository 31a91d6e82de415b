// The bitmap slider: values from presses, drags, keys and the wheel, and its reports.
#include "skin_test_support.h"

#include "skin/bitmap_slider.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qelvar {
namespace {

using Report = std::pair<int, int>; // control id, value

// Each test starts with an enabled slider whose reports are kept in order, so a test can check
// both the value and how often it was announced. Make replaces the slider and empties the record.
class BitmapSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        Make(true);
    }

    // A 60-pixel slider with the range 0..5 and a page of 10, as the lighting panel uses.
    void Make(bool enabled) {
        slider_ = std::make_unique<CBitmapSlider>(1178, nullptr, enabled);
        slider_->AttachPicture(QPixmap(60, 10));
        slider_->SetRange(0, 5);
        // A page of 10 is wider than the whole range, so a single page step runs to the end.
        slider_->SetPageSize(10);
        reports_.clear();
        QObject::connect(slider_.get(), &CBitmapSlider::valueReported,
                         [this](int id, int value) { reports_.emplace_back(id, value); });
    }

    std::unique_ptr<CBitmapSlider> slider_;
    std::vector<Report> reports_;
};

TEST_F(BitmapSliderTest, PressSetsTheValueUnderThePointerAndReleaseReports) {
    EXPECT_EQ(slider_->size(), QSize(60, 10));
    test::SendPress(*slider_, QPoint(20, 5)); // (20 + 10) / 60 * 5 = 2.5
    // The 2.5 is cut down to 2, not rounded up.
    EXPECT_EQ(slider_->Value(), 2);
    test::SendRelease(*slider_, QPoint(20, 5));
    test::SendPress(*slider_, QPoint(50, 5)); // (50 + 10) / 60 * 5 = 5
    EXPECT_EQ(slider_->Value(), 5);
    // The press at 20 changes the value and reports, its release reports the same value again, and
    // the second press has no release, which makes three.
    EXPECT_EQ(reports_, (std::vector<Report>{{1178, 2}, {1178, 2}, {1178, 5}}));
}

TEST_F(BitmapSliderTest, PointerOffsetShrinksWithTheWindowsScale) {
    // The same slider laid out at half size: a 30-pixel picture, the pointer 5 pixels right of
    // the value it picks.
    slider_->AttachPicture(QPixmap(30, 5));
    slider_->SetScale(0.5);
    struct Case {
        int x;
        int value;
    };
    for (Case c : {Case{4, 1},   // (4 + 5) / 30 * 5 = 1.5; unscaled it would be 2
                   Case{10, 2},  // 2.5; unscaled 3
                   Case{25, 5}}) // the right end
    {
        test::SendPress(*slider_, QPoint(c.x, 2));
        test::SendRelease(*slider_, QPoint(c.x, 2));
        EXPECT_EQ(slider_->Value(), c.value) << "x = " << c.x;
    }
}

TEST_F(BitmapSliderTest, PressOnTheCurrentValuesPixelChangesNothingUntilRelease) {
    // 3 / 5 * 60 = 36. The press there gives (36 + 10) / 60 * 5 = 3.8, again 3, so it reports
    // nothing, and neither does SetValue.
    slider_->SetValue(3); // pixel 36
    test::SendPress(*slider_, QPoint(36, 5));
    EXPECT_TRUE(reports_.empty());
    test::SendRelease(*slider_, QPoint(36, 5));
    EXPECT_EQ(reports_, (std::vector<Report>{{1178, 3}}));
}

TEST_F(BitmapSliderTest, DraggingFollowsThePointerWithinTheRange) {
    test::SendPress(*slider_, QPoint(0, 5));
    // (30 + 10) / 60 * 5 = 3.3, so 3. The two moves after it leave the slider on either side and
    // are held to the ends of the range.
    test::SendMove(*slider_, QPoint(30, 5), Qt::LeftButton);
    EXPECT_EQ(slider_->Value(), 3);
    test::SendMove(*slider_, QPoint(500, 5), Qt::LeftButton);
    EXPECT_EQ(slider_->Value(), 5);
    test::SendMove(*slider_, QPoint(-200, 5), Qt::LeftButton);
    EXPECT_EQ(slider_->Value(), 0);
    test::SendRelease(*slider_, QPoint(-200, 5));
    EXPECT_FALSE(slider_->IsDragging());
    const size_t reports = reports_.size();
    test::SendMove(*slider_, QPoint(40, 5), Qt::NoButton);
    EXPECT_EQ(slider_->Value(), 0);
    EXPECT_EQ(reports_.size(), reports);
}

TEST_F(BitmapSliderTest, KeysMoveByOneOrAPageAndAlwaysReport) {
    const struct {
        int start;
        int key;
        int expected;
    } cases[] = {
        {5, Qt::Key_Right, 5}, // at the maximum it stays there but still reports
        {2, Qt::Key_Down, 3},   {2, Qt::Key_Left, 1}, {0, Qt::Key_Up, 0},  {0, Qt::Key_PageDown, 5},
        {5, Qt::Key_PageUp, 0}, {3, Qt::Key_Home, 0}, {1, Qt::Key_End, 5},
    };
    for (const auto& c : cases) {
        slider_->SetValue(c.start);
        reports_.clear();
        test::SendKey(*slider_, c.key);
        EXPECT_EQ(slider_->Value(), c.expected) << "key " << c.key << " from " << c.start;
        EXPECT_EQ(reports_, (std::vector<Report>{{1178, c.expected}}));
    }
    reports_.clear();
    test::SendKey(*slider_, Qt::Key_A);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(BitmapSliderTest, WheelStepsOncePerNotchHoweverTheDeltasArrive) {
    // The wheel works once a press has given the slider its focus flag.
    test::SendPress(*slider_, QPoint(24, 5));
    test::SendRelease(*slider_, QPoint(24, 5));
    ASSERT_TRUE(slider_->HasFocusFlag());
    struct Delta {
        int angle;
        int pixels;
    };
    const auto times = [](int n, Delta d) { return std::vector<Delta>(size_t(n), d); };
    // A notch is 120 units. In the turn-back case 90, -60 and 90 would sum to 120, but each change
    // of direction drops the rest, leaving 90 and no step. In the carrying case 90 + 90 = 180
    // makes one step and keeps 60, and the next 60 completes the second. Two notches in one event
    // move the value by two but report once.
    const struct {
        const char* what;
        std::vector<Delta> deltas;
        int start;
        int expected;
        size_t reports;
    } cases[] = {
        {"one notch away from the user lowers", {{120, 0}}, 2, 1, 1},
        {"one notch towards the user raises", {{-120, 0}}, 2, 3, 1},
        {"two notches in one event", {{240, 0}}, 2, 0, 1},
        {"two notches towards the user in one event", {{-240, 0}}, 2, 4, 1},
        {"eight high-resolution steps make a notch", times(8, {15, 0}), 2, 1, 1},
        {"the same towards the user", times(8, {-15, 0}), 2, 3, 1},
        {"seven of them make none", times(7, {15, 0}), 2, 2, 0},
        {"a turn back starts afresh", {{90, 0}, {-60, 0}, {90, 0}}, 2, 2, 0},
        {"a rest carries over", {{90, 0}, {90, 0}, {60, 0}}, 2, 0, 2},
        {"touchpad pixels add up the same way", times(4, {0, -30}), 2, 3, 1},
        {"at the end of the range it stays and reports", {{120, 0}}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        test::SendLeave(*slider_); // no rest from the case before
        // Leaving took the focus flag away, so a press has to restore it. The press also sets the
        // value, (24 + 10) / 60 * 5 = 2.8, so 2, which is why the start value is set after it.
        test::SendPress(*slider_, QPoint(24, 5));
        test::SendRelease(*slider_, QPoint(24, 5));
        slider_->SetValue(c.start);
        reports_.clear();
        for (const Delta& d : c.deltas)
            test::SendWheel(*slider_, d.angle, d.pixels);
        EXPECT_EQ(slider_->Value(), c.expected) << c.what;
        EXPECT_EQ(reports_.size(), c.reports) << c.what;
        // Calling back on an empty vector is undefined, and the case of seven steps expects no
        // report.
        if (!reports_.empty()) {
            EXPECT_EQ(reports_.back(), Report(1178, c.expected)) << c.what;
        }
    }

    // Leaving the slider drops the focus flag and the partial notch: the wheel is ignored.
    test::SendWheel(*slider_, 90);
    test::SendLeave(*slider_);
    reports_.clear();
    test::SendWheel(*slider_, 120);
    EXPECT_TRUE(reports_.empty());
    test::SendPress(*slider_, QPoint(24, 5));
    test::SendRelease(*slider_, QPoint(24, 5));
    slider_->SetValue(2);
    reports_.clear();
    // Had the 90 been kept, 90 + 60 = 150 would pass a notch and lower the value to 1.
    test::SendWheel(*slider_, 60);
    EXPECT_EQ(slider_->Value(), 2) << "the 90 units before leaving were dropped";
}

TEST_F(BitmapSliderTest, SliderBuiltDisabledIgnoresInput) {
    Make(false);
    slider_->SetValue(1);
    // On an enabled slider this press and the End key would both give 5.
    test::SendPress(*slider_, QPoint(50, 5));
    test::SendRelease(*slider_, QPoint(50, 5));
    test::SendKey(*slider_, Qt::Key_End);
    EXPECT_EQ(slider_->Value(), 1);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(BitmapSliderTest, EmptyRangeAndMissingPictureStayWithinTheRange) {
    // Both ends are equal, so the range has no width to divide by; pixel and value still have to
    // come out as 0 and 3.
    slider_->SetRange(3, 3);
    slider_->SetValue(9);
    EXPECT_EQ(slider_->Value(), 3);
    EXPECT_EQ(slider_->PixelOfValue(3), 0);
    test::SendPress(*slider_, QPoint(40, 5));
    EXPECT_EQ(slider_->Value(), 3);

    // No picture means no width to scale by, and the result is the low end of the range.
    CBitmapSlider bare(7);
    bare.SetRange(0, 5);
    EXPECT_EQ(bare.ValueOfPixel(30), 0);
    // SetPageSize returns the page size it replaces, here the 10 a new slider starts with.
    EXPECT_EQ(bare.SetPageSize(4), 10);
    EXPECT_EQ(bare.PageSize(), 4);
}

TEST_F(BitmapSliderTest, ShowsThePictureItIsGiven) {
    QPixmap level(60, 10);
    level.fill(QColor(0, 200, 100));
    slider_->SetBitmap(level);
    EXPECT_EQ(slider_->grab().toImage().pixel(30, 5), qRgb(0, 200, 100));
}

} // namespace
} // namespace qelvar
