/*
 * Draws a rounded outline inside a control's rectangle and leaves the caller's painter state as it
 * was.
 */
#include "skin/focus_frame.h"

#include <QPainter>

namespace qelvar {
namespace {

const QColor kFocusColour(0xff, 0x82, 0x00); // the skin's accent
constexpr qreal kFocusWidth = 2.0;
constexpr qreal kFocusRadius = 4.0;

} // namespace

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
    // Too small to hold the line on both sides, so nothing is drawn.
    if (rect.width() < 4 || rect.height() < 4)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kFocusColour, kFocusWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width (1) keeps the whole stroke inside.
    const qreal inset = kFocusWidth / 2;
    painter.drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), kFocusRadius,
                            kFocusRadius);
    painter.restore();
}

} // namespace qelvar
