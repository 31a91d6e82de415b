#include "app/app_icons.h"

#include "platform/paths.h"
#include "skin/picture_file.h"

#include <QPainter>
#include <QPixmap>

namespace qelvar {

namespace {

// A plain icon for when the icon files beside the program are missing: a dark key cap with a
// light for the keyboard's state.
QIcon DrawnIcon(int resourceId) {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2a, 0x2d, 0x33));
    p.setPen(QPen(QColor(0x55, 0x5a, 0x63), 3));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    QColor light = resourceId == 141   ? QColor(0xff, 0x82, 0x00)
                   : resourceId == 142 ? QColor(0x3c, 0xc8, 0xff)
                                       : QColor(0x70, 0x75, 0x7d);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QPointF(32, 32), 12, 12);
    return QIcon(pixmap);
}

} // namespace

QIcon AppIcon(int resourceId) {
    const QString file = QString::fromStdString(ProgramFolder()) + "icons/icon" +
                         QString::number(resourceId) + ".png";
    const QImage picture = ReadPictureFile(file);
    if (picture.isNull())
        return DrawnIcon(resourceId);
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace qelvar
