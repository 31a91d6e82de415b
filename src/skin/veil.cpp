/*
 * Paints a rounded translucent panel with centred text and takes the mouse events over it,
 * reporting a left click when the button is released.
 */
#include "skin/veil.h"

#include <QMouseEvent>
#include <QPainter>

namespace qelvar {
namespace {

const QColor kVeilColour(16, 17, 19, 190);
const QColor kVeilText(0xc9, 0xcd, 0xd3);
constexpr int kRadius = 8;
constexpr int kTextMargin = 16;

} // namespace

Veil::Veil(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
}

void Veil::SetText(const QString& text) {
    text_ = text;
    // The text is painted, not held by a label, so screen readers get it through the accessible
    // name.
    setAccessibleName(text);
    update();
}

void Veil::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kVeilColour);
    p.drawRoundedRect(rect(), kRadius, kRadius);
    p.setPen(kVeilText);
    p.drawText(rect().adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignCenter | Qt::TextWordWrap,
               text_);
}

void Veil::mousePressEvent(QMouseEvent* event) {
    event->accept(); // the window is not dragged from here
}

void Veil::mouseReleaseEvent(QMouseEvent* event) {
    // The widget that was pressed also receives the release, even outside its bounds, so dragging
    // off the veil cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

} // namespace qelvar
