/*
 * Checks that a layer of key frames matches frames drawn straight onto its parent's picture. The
 * layer is grabbed once, then each key's rectangle is compared with one composed from the backdrop
 * and DrawButtonFrame.
 */
#include "skin/frame_layer.h"

#include "skin/png_button.h"
#include "skin/skin_colour.h"
#include "skin_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

namespace qelvar {
namespace {

TEST(FrameLayerTest, DrawsEachFrameAsAButtonInFrameModeOverTheParentsPicture) {
    test::EnsureApplication();
    QWidget parent;
    parent.resize(100, 40);
    QPixmap backdrop(100, 40);
    backdrop.fill(QColor(0, 0, 99));
    {
        QPainter p(&backdrop);
        p.fillRect(QRect(50, 0, 50, 40), QColor(0, 99, 0)); // the right half differs
    }
    const std::vector<QRect> keys = {QRect(10, 10, 20, 16), QRect(60, 10, 20, 16)};
    FrameLayer layer(&parent);
    layer.SetPlaces(keys, backdrop);
    // The layer spans the union of the keys: x runs from 10 to 60 + 20 = 80, so it is 70 wide.
    EXPECT_EQ(layer.geometry(), QRect(10, 10, 70, 16));
    layer.SetColours({MakeBgr(255, 128, 0), MakeBgr(1, 2, 3)});
    layer.show();

    // The same pixels as a button in frame mode over the same picture.
    QImage drawn = layer.grab().toImage();
    for (size_t k = 0; k < keys.size(); ++k) {
        QImage expected(keys[k].size(), QImage::Format_RGB32);
        QPainter p(&expected);
        p.drawPixmap(QPoint(0, 0), backdrop, keys[k]);
        DrawButtonFrame(p, expected.rect(), layer.Colours()[k]);
        p.end();
        // The grab starts at the layer's corner, so the key at x 60 is copied from x 50.
        EXPECT_EQ(
            drawn.copy(keys[k].translated(-layer.pos())).convertToFormat(QImage::Format_RGB32),
            expected)
            << k;
    }
    EXPECT_EQ(drawn.pixel(1, 8), qRgb(255, 128, 0));
    // Layer x 35 is parent x 45, still in the backdrop's left half.
    EXPECT_EQ(drawn.pixel(35, 8), qRgb(0, 0, 99)); // between the keys: the picture
    EXPECT_TRUE(layer.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace qelvar
