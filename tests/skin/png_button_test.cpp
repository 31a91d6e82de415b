// Picture sets and image buttons: which part of which picture a button shows in each state.
#include "skin_test_support.h"

#include "skin/png_button.h"
#include "skin/skin_colour.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>

#include <filesystem>

namespace qelvar {
namespace {

using test::EnsureApplication;

// The part of the surface (client area plus 100 each way) under a rectangle: the picture
// unscaled from the top-left corner, cut at a square of the surface width, the missing
// colour elsewhere, nothing outside the surface.
TEST(PictureSetTest, PartsComeFromTheSurfaceWithThePictureClippedToASquare) {
    EnsureApplication();
    PictureSet set;
    // A tall picture on a narrow window: the picture is cut at a square of the surface width.
    set.Build(test::SolidImage(QSize(500, 500), qRgb(200, 10, 10)), QSize(100, 300));
    PicturePart whole = set.Part(QRect(-5, -5, 1000, 1000));
    EXPECT_EQ(whole.at, QPoint(5, 5));
    QImage shown = whole.pixmap.toImage();
    EXPECT_EQ(shown.size(), QSize(200, 400));
    EXPECT_TRUE(set.HasPicture());
    EXPECT_EQ(shown.pixel(150, 150), qRgb(200, 10, 10));
    EXPECT_EQ(shown.pixel(150, 250), kMissingPictureColour.rgb());

    // A small picture is drawn unscaled from the top-left corner.
    set.Build(test::SolidImage(QSize(20, 10), qRgb(1, 200, 1)), QSize(100, 100));
    shown = set.Part(QRect(10, 5, 20, 10)).pixmap.toImage();
    EXPECT_EQ(shown.pixel(9, 4), qRgb(1, 200, 1));
    EXPECT_EQ(shown.pixel(10, 4), kMissingPictureColour.rgb());
    EXPECT_TRUE(set.Part(QRect(300, 300, 5, 5)).pixmap.isNull()); // outside the surface
}

TEST(PictureSetTest, UnreadablePictureGivesOneColourAndFails) {
    EnsureApplication();
    test::TempDir dir;
    ASSERT_TRUE(test::WriteText(dir.File("broken.jpg"), "not a picture"));
    for (const std::string name : {"missing.jpg", "broken.jpg"}) {
        PictureSet set;
        EXPECT_FALSE(set.Load(QString::fromStdString(dir.File(name)), QSize(50, 40))) << name;
        EXPECT_FALSE(set.HasPicture());
        QImage shown = set.Part(QRect(0, 0, 1000, 1000)).pixmap.toImage();
        EXPECT_EQ(shown.size(), QSize(150, 140));
        EXPECT_EQ(shown.pixel(75, 70), kMissingPictureColour.rgb());
    }
}

// A file is decoded when a part is first needed, every part announced by then is cut from that
// one decoding, and the whole picture is not kept.
TEST(PictureSetTest, OneDecodingCutsEveryAnnouncedPartAndKeepsNoWholePictureOnceIdle) {
    EnsureApplication();
    test::TempDir dir;
    const std::string file = dir.File("face.png");
    ASSERT_TRUE(test::WritePicture(test::CoordinateImage(QSize(300, 200)), file));
    PictureSet set;
    ASSERT_TRUE(set.Load(QString::fromStdString(file), QSize(300, 200)));
    set.Announce(QRect(10, 20, 4, 4));
    set.Announce(QRect(100, 40, 4, 4));
    EXPECT_FALSE(set.HoldsPicture()); // nothing decoded yet
    EXPECT_EQ(set.Part(QRect(10, 20, 4, 4)).pixmap.toImage().pixel(0, 0), qRgb(10, 20, 77));
    // Held while the work under way goes on: a part asked for meanwhile needs no new decoding.
    EXPECT_TRUE(set.HoldsPicture());
    EXPECT_EQ(set.Part(QRect(200, 10, 4, 4)).pixmap.toImage().pixel(0, 0), qRgb(200, 10, 77));
    QCoreApplication::processEvents();
    EXPECT_FALSE(set.HoldsPicture());

    std::filesystem::remove(file); // the announced part was cut already
    EXPECT_EQ(set.Part(QRect(100, 40, 4, 4)).pixmap.toImage().pixel(3, 3), qRgb(103, 43, 77));
    // A part nobody announced needs the file again.
    EXPECT_EQ(set.Part(QRect(50, 50, 4, 4)).pixmap.toImage().pixel(0, 0),
              kMissingPictureColour.rgb());
}

// Parts of a JPEG cut from decodings of their own rectangles (a few parts far apart, or a
// small area) hold the same pixels as parts cut from the whole picture, at any offset from the
// file's blocks and at its edges.
TEST(PictureSetTest, PartsDecodedByRectangleMatchTheWholePicture) {
    EnsureApplication();
    test::TempDir dir;
    const std::string file = dir.File("keys.jpg");
    const QSize size(301, 203); // not whole blocks either way
    ASSERT_TRUE(test::WritePicture(test::CoordinateImage(size), file));
    const QImage whole = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(whole.isNull());
    const std::vector<std::vector<QRect>> announced = {
        {QRect(3, 5, 17, 9)},                                                 // one small part
        {QRect(1, 1, 30, 20), QRect(250, 170, 40, 20), QRect(130, 90, 9, 7)}, // far apart
        {QRect(280, 190, 40, 30)},                        // over the right and bottom edges
        {QRect(0, 0, 150, 203), QRect(150, 0, 151, 203)}, // the whole picture in two
    };
    for (const auto& rects : announced) {
        PictureSet set;
        ASSERT_TRUE(set.Load(QString::fromStdString(file), size));
        for (const QRect& r : rects)
            set.Announce(r);
        for (const QRect& r : rects) {
            const QImage part = set.Part(r).pixmap.toImage().convertToFormat(QImage::Format_RGB32);
            const QRect inPicture = r & QRect(QPoint(0, 0), size);
            EXPECT_EQ(part.copy(QRect(QPoint(0, 0), inPicture.size())), whole.copy(inPicture))
                << r.x() << "," << r.y();
            if (r.right() > inPicture.right()) { // beyond the picture: the missing colour
                EXPECT_EQ(part.pixel(part.width() - 1, 0), kMissingPictureColour.rgb());
            }
        }
    }
    // A part wholly beyond the picture needs no decoding at all.
    PictureSet set;
    ASSERT_TRUE(set.Load(QString::fromStdString(file), size));
    const QImage beyond = set.Part(QRect(320, 10, 8, 8)).pixmap.toImage();
    EXPECT_EQ(beyond.pixel(0, 0), kMissingPictureColour.rgb());
    EXPECT_FALSE(set.HoldsPicture());
}

class PngButtonTest : public ::testing::Test {
protected:
    static PictureSet Solid(QRgb colour) {
        PictureSet set;
        set.Build(test::SolidImage(QSize(300, 200), colour), QSize(300, 200));
        return set;
    }
    static QRgb Shown(CPngButton& button) { return button.grab().toImage().pixel(2, 2); }

    void SetUp() override { EnsureApplication(); }

    const QRgb normal_ = qRgb(10, 0, 0), hover_ = qRgb(20, 0, 0), pressed_ = qRgb(30, 0, 0),
               disabled_ = qRgb(40, 0, 0), selected_ = qRgb(50, 0, 0), unchecked_ = qRgb(60, 0, 0),
               checked_ = qRgb(70, 0, 0);
};

TEST_F(PngButtonTest, ShowsItsPicturesFromOnePixelUpAndLeftOfItsOffset) {
    PictureSet set;
    set.Build(test::CoordinateImage(QSize(300, 200)), QSize(300, 200));
    QWidget parent;
    parent.resize(300, 200);
    CPngButton button(&parent);
    button.setGeometry(100, 40, 10, 6);
    button.SetPictures(100, 40, set, set, set, set, set);
    QImage shown = button.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(99, 39, 77));
    EXPECT_EQ(shown.pixel(9, 5), qRgb(108, 44, 77));
}

TEST_F(PngButtonTest, FirstApplyingStateChoosesThePicture) {
    const struct {
        const char* name;
        bool enabled, checkMode, checked, down, hover, selected;
        CPngButton::Face face;
        QRgb colour;
    } cases[] = {
        {"normal", true, false, false, false, false, false, CPngButton::Face::Normal, normal_},
        {"selected", true, false, false, false, false, true, CPngButton::Face::Selected, selected_},
        {"hover beats selected", true, false, false, false, true, true, CPngButton::Face::Hover,
         hover_},
        {"pressed beats hover", true, false, false, true, true, true, CPngButton::Face::Pressed,
         pressed_},
        {"check mode beats pressed", true, true, true, true, true, false, CPngButton::Face::Checked,
         checked_},
        {"unchecked", true, true, false, false, false, false, CPngButton::Face::Unchecked,
         unchecked_},
        {"disabled in check mode", false, true, true, false, false, false,
         CPngButton::Face::Disabled, disabled_},
    };
    for (const auto& c : cases) {
        CPngButton button;
        button.resize(8, 8);
        button.SetPictures(50, 50, Solid(normal_), Solid(hover_), Solid(pressed_), Solid(disabled_),
                           Solid(selected_));
        if (c.checkMode)
            button.SetCheckPictures(Solid(unchecked_), Solid(checked_), true, c.checked);
        button.setEnabled(c.enabled);
        button.SetSelected(c.selected, true);
        if (c.hover)
            test::SendEnter(button);
        button.setDown(c.down);
        EXPECT_EQ(button.CurrentFace(), c.face) << c.name;
        EXPECT_EQ(Shown(button), c.colour) << c.name;
    }
}

// Only buttons in the selected face have their part of its picture cut; those selected one
// after the other take them from one decoding, one selected later from the file again.
TEST_F(PngButtonTest, SelectedButtonsTakeTheirPartsWhenTheyAreSelected) {
    test::TempDir dir;
    const std::string file = dir.File("selected.png");
    ASSERT_TRUE(test::WritePicture(test::CoordinateImage(QSize(300, 200)), file));
    PictureSet selected;
    ASSERT_TRUE(selected.Load(QString::fromStdString(file), QSize(300, 200)));
    const PictureSet normal = Solid(normal_);
    QWidget parent;
    parent.resize(300, 200);
    CPngButton first(&parent), second(&parent), third(&parent);
    const QPoint at[] = {{20, 30}, {120, 60}, {200, 100}};
    CPngButton* buttons[] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setGeometry(QRect(at[i], QSize(8, 8)));
        buttons[i]->SetPictures(at[i].x(), at[i].y(), normal, normal, normal, normal, selected);
    }
    first.SetSelected(true, true);
    EXPECT_EQ(first.grab().toImage().pixel(0, 0), qRgb(19, 29, 77));
    second.SetSelected(true, true);
    EXPECT_EQ(second.grab().toImage().pixel(0, 0), qRgb(119, 59, 77));
    EXPECT_EQ(Shown(third), normal_);
    QCoreApplication::processEvents();
    EXPECT_FALSE(selected.HoldsPicture());
    third.SetSelected(true, true);
    EXPECT_EQ(third.grab().toImage().pixel(0, 0), qRgb(199, 99, 77));
}

TEST_F(PngButtonTest, NewPicturesClearHoverAndPressed) {
    CPngButton button;
    button.resize(8, 8);
    test::SendEnter(button);
    button.setDown(true);
    button.SetPictures(1, 1, Solid(normal_), Solid(hover_), Solid(pressed_), Solid(disabled_),
                       Solid(selected_));
    EXPECT_FALSE(button.IsHovered());
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(Shown(button), normal_);
    test::SendEnter(button);
    test::SendLeave(button);
    EXPECT_EQ(Shown(button), normal_);
}

TEST_F(PngButtonTest, FrameModeDrawsOnlyATwoPixelFrame) {
    QWidget parent;
    parent.resize(40, 40);
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 0, 99));
    parent.setPalette(palette);
    CPngButton button(&parent);
    button.setGeometry(0, 0, 20, 16);
    button.SetPictures(1, 1, Solid(normal_), Solid(hover_), Solid(pressed_), Solid(disabled_),
                       Solid(selected_));
    button.SetFrame(MakeBgr(255, 128, 0), true);
    QImage shown = parent.grab(QRect(0, 0, 20, 16)).toImage();
    const QRgb frame = qRgb(255, 128, 0);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 99));
    EXPECT_EQ(shown.pixel(1, 1), frame);
    EXPECT_EQ(shown.pixel(2, 8), frame);
    EXPECT_EQ(shown.pixel(18, 14), frame);
    EXPECT_EQ(shown.pixel(19, 15), qRgb(0, 0, 99));
    // No fill: the parent shows inside the frame.
    EXPECT_EQ(shown.pixel(10, 8), qRgb(0, 0, 99));
    EXPECT_EQ(shown.pixel(3, 3), qRgb(0, 0, 99));

    button.SetFrame(0, false);
    EXPECT_EQ(parent.grab(QRect(0, 0, 20, 16)).toImage().pixel(10, 8), normal_);
}

TEST_F(PngButtonTest, CaptionTakesTheColourOfTheState) {
    CPngButton button;
    button.resize(60, 40);
    button.SetPictures(1, 1, Solid(normal_), Solid(hover_), Solid(pressed_), Solid(disabled_),
                       Solid(selected_));
    // A full block glyph so that the centre pixel is text.
    button.setText(QStringLiteral("\u2588\u2588\u2588"));
    button.SetTextStyle(true, 20, QStringLiteral("DejaVu Sans"),
                        {MakeBgr(255, 255, 255), MakeBgr(255, 130, 0), MakeBgr(255, 155, 4),
                         MakeBgr(127, 127, 127), MakeBgr(0, 255, 0)},
                        kDefaultTextFormat);
    auto centre = [&] { return button.grab().toImage().pixel(30, 20); };
    EXPECT_EQ(centre(), qRgb(255, 255, 255));
    test::SendEnter(button);
    EXPECT_EQ(centre(), qRgb(255, 130, 0));
    button.setEnabled(false);
    EXPECT_EQ(centre(), qRgb(127, 127, 127));
    // Hidden text leaves the picture alone.
    button.SetTextStyle(false, 20, QStringLiteral("DejaVu Sans"), {}, kDefaultTextFormat);
    EXPECT_EQ(centre(), disabled_);
}

TEST_F(PngButtonTest, DoubleClickGivesTwoClicks) {
    CPngButton button;
    button.resize(20, 20);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    const QPoint at(5, 5);
    test::SendPress(button, at);
    test::SendRelease(button, at);
    test::SendDoubleClick(button, at);
    test::SendRelease(button, at);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PngButtonTest, PaintNotificationSaysWhetherTheNormalPictureWasUsed) {
    CPngButton button;
    button.resize(8, 8);
    std::vector<bool> calls;
    button.SetPaintNotification([&](CPngButton& b, bool usedNormal) {
        EXPECT_EQ(&b, &button);
        calls.push_back(usedNormal);
    });
    button.grab();
    button.SetSelected(true, false);
    button.grab();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0]);
    EXPECT_FALSE(calls[1]);
}

TEST_F(PngButtonTest, TooltipIgnoresEmptyTextAndFollowsActivation) {
    CPngButton button;
    button.SetTooltip(QStringLiteral("Esc"), true);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Esc"));
    button.SetTooltip(QString(), false);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Esc"));
    EXPECT_TRUE(button.IsTooltipActive());
    button.SetTooltip(QStringLiteral("Esc (macro)"), false);
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_EQ(button.TooltipText(), QStringLiteral("Esc (macro)"));
}

} // namespace
} // namespace qelvar
