/*
 * Grabs a dialog's picture and clears the pixels outside its outline.
 */
#include "window_image.h"

#include <QApplication>

namespace skinshot {

QImage WindowImage(qelvar::CBaseDialog& dialog) {
    // Pending events are handled first, so the grab shows their effect.
    QApplication::processEvents();
    // ARGB32 has the alpha channel the clearing below needs.
    QImage image = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Outside the outline the window is not there.
    const QRegion outline = dialog.Outline();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!outline.contains(QPoint(x, y)))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

} // namespace skinshot
