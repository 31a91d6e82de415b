// Skin pictures on screens with more than one device pixel per pixel: which file is read, how
// many device pixels the parts hold, and that they show the right place of the picture.
#include "skin_test_support.h"

#include "skin/picture_set.h"
#include "skin/skin_pictures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace qelvar {
namespace {

TEST(PictureDensityTest, TheDoubleDensityNameMarksTheFileNameBeforeItsExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"main_normal.jpg", "main_normal@2x.jpg"},
        {"/skins/v1.2/0.bmp", "/skins/v1.2/0@2x.bmp"},
        {"/skins/v1.2/picture", "/skins/v1.2/picture@2x"},
        {"picture", "picture@2x"},
    };
    for (const auto& [file, doubled] : cases)
        EXPECT_EQ(DoubleDensityName(file), doubled) << file;
}

class PictureDensityFiles : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        // A plain picture of one colour, and its double-density twin whose pixel (x, y) tells
        // where it lies.
        ASSERT_TRUE(test::WritePicture(test::SolidImage(kDrawn, kPlainColour), plain_));
        ASSERT_TRUE(
            test::WritePicture(test::CoordinateImage(kDrawn * 2), DoubleDensityName(plain_)));
        ASSERT_TRUE(test::WritePicture(test::SolidImage(kDrawn, kPlainColour), alone_));
        ASSERT_TRUE(test::WritePicture(test::SolidImage(kDrawn, kPlainColour), broken_));
    }

    static constexpr QSize kDrawn{120, 60};
    static constexpr QRgb kPlainColour = qRgb(200, 10, 10);
    test::TempDir dir_;
    const std::string plain_ = dir_.File("face.png");
    const std::string alone_ = dir_.File("alone.png");   // no twin
    const std::string broken_ = dir_.File("broken.png"); // a damaged twin
};

TEST_F(PictureDensityFiles, TheTwinIsReadOnlyWhereTheScreenHasDevicePixelsForIt) {
    struct Case {
        double scale, ratio;
        bool twin;        // whether the double-density file is read
        double partRatio; // the device pixel ratio of the parts
    } cases[] = {
        {1.0, 1.0, false, 1.0}, // an ordinary screen
        {0.7, 1.0, false, 1.0}, // a small one
        {1.0, 2.0, true, 2.0},  // 200 %
        {1.0, 1.5, true, 1.5},  // 150 %
        {0.75, 2.0, true, 2.0}, // 200 %, laid out smaller to fit
        {0.5, 2.0, false, 1.0}, // one device pixel per drawn pixel: the plain file suffices
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " ratio " << c.ratio);
        const PictureDensity density{c.scale, c.ratio};
        const QString file = QString::fromStdString(plain_);
        EXPECT_EQ(PictureFileFor(file, density) != file, c.twin);

        QSize drawn;
        const QImage shown = ReadSkinPicture(file, density, &drawn);
        EXPECT_EQ(drawn, kDrawn);
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), c.partRatio);
        // Painted at the window's size whatever the file read.
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), ScaledSize(kDrawn, c.scale));

        const QSize client = ScaledSize(kDrawn, c.scale);
        PictureSet set;
        ASSERT_TRUE(set.Load(file, client, density));
        const QRect rect(QPoint(10, 6), ScaledSize(QSize(40, 20), c.scale));
        const PicturePart part = set.Part(rect);
        EXPECT_DOUBLE_EQ(part.pixmap.devicePixelRatio(), c.partRatio);
        EXPECT_EQ(part.pixmap.deviceIndependentSize().toSize(), rect.size());
        EXPECT_EQ(part.at, QPoint(0, 0));
        if (!c.twin) {
            EXPECT_EQ(part.pixmap.toImage().pixel(2, 2), kPlainColour);
        }
    }
    // Without a twin, or with a damaged one, the plain picture is shown, enlarged by the
    // painter.
    ASSERT_TRUE(test::WriteText(DoubleDensityName(broken_), "not a picture"));
    for (const std::string& name : {alone_, broken_}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromStdString(name);
        const QImage shown = ReadSkinPicture(file, {1.0, 2.0});
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), 1.0);
        EXPECT_EQ(shown.pixel(2, 2), kPlainColour);
        PictureSet set;
        ASSERT_TRUE(set.Load(file, kDrawn, PictureDensity{1.0, 2.0}));
        const PicturePart part = set.Part(QRect(10, 6, 40, 20));
        EXPECT_DOUBLE_EQ(part.pixmap.devicePixelRatio(), 1.0);
        EXPECT_EQ(part.pixmap.toImage().pixel(2, 2), kPlainColour);
    }
}

TEST_F(PictureDensityFiles, APartHoldsTheTwinsPixelsUnderItsRectangle) {
    // At 200 % the part of the rectangle at (10, 6) starts at the twin's pixel (20, 12) and
    // holds every one of its pixels: none is scaled away or shifted.
    PictureSet set;
    ASSERT_TRUE(set.Load(QString::fromStdString(plain_), kDrawn, PictureDensity{1.0, 2.0}));
    const QImage piece = set.Part(QRect(10, 6, 40, 20)).pixmap.toImage();
    ASSERT_EQ(piece.size(), QSize(80, 40));
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(79, 39), QPoint(33, 17)})
        EXPECT_EQ(piece.pixel(p), qRgb(20 + p.x(), 12 + p.y(), 77)) << p.x() << "," << p.y();

    // The parts reach past the picture into the surface's margin, in the missing colour.
    const QImage edge = set.Part(QRect(110, 50, 20, 20)).pixmap.toImage();
    ASSERT_EQ(edge.size(), QSize(40, 40));
    EXPECT_EQ(edge.pixel(0, 0), qRgb(220 % 256, 100, 77));
    EXPECT_EQ(edge.pixel(39, 39), kMissingPictureColour.rgb());
}

} // namespace
} // namespace qelvar
