// The skinned dialog frame: outline from the mask picture, size and background from the
// background picture, failures, and dragging.
#include "skin_test_support.h"

#include "skin/base_dialog.h"
#include "skin/clickable_picture.h"
#include "skin/outline_region.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <climits>
#include <filesystem>

namespace qelvar {
namespace {

using test::TempDir;

const QRgb kWhite = qRgb(255, 255, 255);

TEST(OutlineRegionTest, BatchedBuildGivesTheSameOutlineAsOneStep) {
    test::EnsureApplication();
    // Every other pixel of every row is opaque: 100 runs a row, 6000 in all.
    QImage mask = test::SolidImage(QSize(200, 60), kWhite);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = (y % 2); x < mask.width(); x += 2)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    const QRegion batched = BuildOutlineRegion(mask, kWhite, 0, kOutlineBatch);
    // INT_MAX is more than the 6000 runs, so no full batch splits this build and it serves as the
    // yardstick for the batched one.
    const QRegion whole = BuildOutlineRegion(mask, kWhite, 0, INT_MAX);
    EXPECT_TRUE(batched.xored(whole).isEmpty());
    EXPECT_TRUE(batched.contains(QPoint(0, 0)));
    EXPECT_FALSE(batched.contains(QPoint(1, 0)));
    EXPECT_TRUE(batched.contains(QPoint(1, 1)));
    // Row 1 starts at x = 1, so its opaque pixels are the odd ones up to 199 and 198 is a gap.
    EXPECT_FALSE(batched.contains(QPoint(198, 1)));
    EXPECT_EQ(batched.boundingRect(), QRect(0, 0, 200, 60));
}

// The tolerance reaches upwards only: a pixel is transparent when every component lies between the
// colour's own and that plus the tolerance, so one component outside is enough to make it opaque.
TEST(OutlineRegionTest, TransparentColourAndTolerance) {
    test::EnsureApplication();
    QImage mask = test::SolidImage(QSize(4, 1), qRgb(10, 10, 10));
    mask.setPixel(1, 0, qRgb(14, 12, 15)); // within 10..15 on every component
    mask.setPixel(2, 0, qRgb(16, 10, 10)); // red above the tolerance
    mask.setPixel(3, 0, qRgb(9, 10, 10));  // red below the colour
    const QRegion outline = BuildOutlineRegion(mask, qRgb(10, 10, 10), 5);
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_FALSE(outline.contains(QPoint(1, 0)));
    EXPECT_TRUE(outline.contains(QPoint(2, 0)));
    EXPECT_TRUE(outline.contains(QPoint(3, 0)));
    // White with any tolerance is only white; an all-white mask has no outline.
    EXPECT_TRUE(BuildOutlineRegion(test::SolidImage(QSize(30, 20), kWhite), kWhite, 40).isEmpty());
    EXPECT_FALSE(BuildOutlineRegion(test::SolidImage(QSize(1, 1), qRgb(254, 255, 255)), kWhite, 0)
                     .isEmpty());
}

// The three pictures are written anew for each test into that test's own directory; a test names
// those it wants through Skin and hands the ini path and the directory to the dialog.
class BaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        // A 120 x 80 background: red, with white corners 10 pixels square.
        QImage background = test::SolidImage(QSize(120, 80), qRgb(200, 0, 0));
        QPainter p(&background);
        for (QPoint corner : {QPoint(0, 0), QPoint(110, 0), QPoint(0, 70), QPoint(110, 70)})
            p.fillRect(QRect(corner, QSize(10, 10)), Qt::white);
        // The painter stays in scope past the write below, so it is ended here to finish with the
        // image before that is saved.
        p.end();
        ASSERT_TRUE(test::WritePicture(background, dir_.File("bg.bmp")));
        // A mask whose left half only is opaque.
        QImage mask = test::SolidImage(QSize(120, 80), kWhite);
        QPainter m(&mask);
        m.fillRect(QRect(0, 0, 60, 80), Qt::black);
        m.end();
        ASSERT_TRUE(test::WritePicture(mask, dir_.File("mask.bmp")));
        ASSERT_TRUE(
            test::WritePicture(test::SolidImage(QSize(120, 80), kWhite), dir_.File("white.bmp")));
    }

    // Each call overwrites the same Skin.ini, so only the latest contents exist on disk. The check
    // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    std::string Skin(const std::string& screen) {
        const std::string path = dir_.File("Skin.ini");
        EXPECT_TRUE(test::WriteText(path, "[SCREEN]\n" + screen));
        return path;
    }

    TempDir dir_;
};

TEST_F(BaseDialogTest, MaskMissingUsesTheBackgroundsOwnNonWhitePixels) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\n"), dir_.Path());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.size(), QSize(120, 80));
    const QRegion& outline = dialog.Outline();
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_FALSE(outline.contains(QPoint(119, 79)));
    EXPECT_TRUE(outline.contains(QPoint(10, 0)));
    EXPECT_TRUE(outline.contains(QPoint(60, 40)));
    // The window's real mask must be the same area as the reported outline; an empty xor means no
    // pixel belongs to just one of them.
    EXPECT_TRUE(dialog.mask().xored(outline).isEmpty());
    EXPECT_EQ(dialog.grab().toImage().pixel(60, 40), qRgb(200, 0, 0));
}

TEST_F(BaseDialogTest, MaskPictureGivesTheOutline) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\nMask=mask.bmp\n"), dir_.Path());
    ASSERT_TRUE(dialog.OnInitDialog());
    // The expected half includes the background's white corner at (0, 0): with a mask picture, the
    // background's own white no longer cuts anything away.
    EXPECT_TRUE(dialog.Outline().xored(QRegion(0, 0, 60, 80)).isEmpty());
}

TEST_F(BaseDialogTest, AllWhiteMaskLeavesNoVisibleArea) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\nMask=white.bmp\n"), dir_.Path());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(dialog.Outline().isEmpty());
    // Qt takes an empty region given to setMask as no mask at all, which would show the whole
    // window. The mask therefore has to be non-empty yet lie outside the dialog's rectangle.
    EXPECT_FALSE(dialog.mask().isEmpty());
    EXPECT_TRUE(dialog.mask().intersected(dialog.rect()).isEmpty());
}

TEST_F(BaseDialogTest, MissingPicturesFailWithoutShowing) {
    // The cases are a named mask without a file, a background without a file, a mask with no
    // background named, and an empty section. Leaving the Mask entry out is fine, but naming one
    // that cannot be read is a failure.
    for (const std::string screen :
         {"Main=bg.bmp\nMask=nothing.bmp\n", "Main=nothing.jpg\n", "Mask=mask.bmp\n", ""}) {
        CBaseDialog dialog(131, nullptr, Skin(screen), dir_.Path());
        // exec has to return by itself here; a dialog that did open would wait for input and hang
        // the test.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << screen;
        EXPECT_FALSE(dialog.isVisible()) << screen;
        dialog.show();
        EXPECT_FALSE(dialog.isVisible()) << screen;
    }
}

// The halves of a loading, as a dialog with work of its own to do meanwhile uses them.
class TwoStepDialog : public CBaseDialog {
public:
    using CBaseDialog::BeginSkin;
    using CBaseDialog::CBaseDialog;
    using CBaseDialog::FinishSkin;
};

TEST_F(BaseDialogTest, TheHeadersSizeTheDialogAtOnceAndPixelsThatCannotBeDecodedFailItAfter) {
    TwoStepDialog dialog(131, nullptr, Skin("Main=bg.bmp\nMask=mask.bmp\n"), dir_.Path());
    ASSERT_TRUE(dialog.BeginSkin());
    EXPECT_EQ(dialog.size(), QSize(120, 80));
    ASSERT_TRUE(dialog.FinishSkin());
    EXPECT_TRUE(dialog.Outline().xored(QRegion(0, 0, 60, 80)).isEmpty());
    EXPECT_EQ(dialog.Background().toImage().pixel(60, 40), qRgb(200, 0, 0));

    // A picture whose header reads but whose pixels end early.
    const std::string broken = dir_.File("broken.png");
    ASSERT_TRUE(test::WritePicture(test::CoordinateImage(QSize(120, 80)), broken));
    // A PNG keeps its size in the header at the front, so cutting the file in half loses pixel
    // data but leaves the size readable.
    std::filesystem::resize_file(broken, std::filesystem::file_size(broken) / 2);
    TwoStepDialog damaged(131, nullptr, Skin("Main=broken.png\nMask=mask.bmp\n"), dir_.Path());
    ASSERT_TRUE(damaged.BeginSkin());
    EXPECT_EQ(damaged.size(), QSize(120, 80));
    EXPECT_FALSE(damaged.FinishSkin());
    EXPECT_NE(damaged.MissingPicture().find("broken.png"), std::string::npos);
    EXPECT_TRUE(damaged.Background().isNull());
    EXPECT_EQ(damaged.exec(), QDialog::Rejected);
}

TEST_F(BaseDialogTest, ClosingReleasesThePicturesAndTheNextShowingLoadsThemAgain) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\n"), dir_.Path());
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Background().isNull());
    // Closing either way, accept here and reject below, has to drop the background; the show
    // between them must bring it back from the file.
    dialog.accept();
    EXPECT_TRUE(dialog.Background().isNull());
    dialog.show();
    EXPECT_FALSE(dialog.Background().isNull());
    dialog.reject();
    EXPECT_TRUE(dialog.Background().isNull());
}

// A dialog hidden and shown again (as the main window from the notification area) keeps its
// decoded pictures; closing lets them go.
TEST_F(BaseDialogTest, ShowingAgainDecodesNothingNew) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\nMask=mask.bmp\n"), dir_.Path());
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    // hide is not a close, so with both files deleted the next show can succeed only from pictures
    // still held.
    dialog.hide();
    std::filesystem::remove(dir_.File("bg.bmp"));
    std::filesystem::remove(dir_.File("mask.bmp"));
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.grab().toImage().pixel(30, 40), qRgb(200, 0, 0));
    dialog.reject();
    dialog.show();
    EXPECT_FALSE(dialog.isVisible()); // closed: read anew, and the files are gone
}

TEST_F(BaseDialogTest, DraggingTheSurfaceMovesTheWindow) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\n"), dir_.Path());
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    // Read after show, because the platform may place the window elsewhere than asked.
    const QPoint start = dialog.pos();
    // Without a window manager that moves windows itself, the dialog follows the pointer.
    test::SendPress(dialog, QPoint(10, 10));
    test::SendMove(dialog, QPoint(40, 30), Qt::LeftButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
    test::SendRelease(dialog, QPoint(40, 30));
    test::SendMove(dialog, QPoint(80, 80), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}

TEST_F(BaseDialogTest, PressingAPictureClicksItAndDoesNotDragTheWindow) {
    CBaseDialog dialog(131, nullptr, Skin("Main=bg.bmp\n"), dir_.Path());
    // Declared after the dialog so that it is destroyed first and leaves its parent; in the other
    // order the dialog would delete a child that lives on the stack.
    ClickablePicture picture(&dialog);
    picture.setGeometry(20, 20, 40, 30);
    int clicks = 0;
    QObject::connect(&picture, &ClickablePicture::clicked, [&clicks] { ++clicks; });
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    const QPoint start = dialog.pos();
    test::SendPress(picture, QPoint(5, 5));
    // The whole gesture stays inside the 40 x 30 picture; a drag that reached the dialog would
    // have moved the window by (25, 15).
    test::SendMove(picture, QPoint(30, 20), Qt::LeftButton);
    test::SendRelease(picture, QPoint(30, 20));
    test::SendMove(picture, QPoint(35, 25), Qt::NoButton);
    EXPECT_EQ(dialog.pos(), start);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace qelvar
