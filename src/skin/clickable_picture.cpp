#include "skin/clickable_picture.h"

#include "skin/focus_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qelvar {

ClickablePicture::ClickablePicture(QWidget* parent) : QLabel(parent) {
    setScaledContents(false);
    setAlignment(Qt::AlignCenter);
    // A press on a picture is a click, never the start of a window drag: the dialog under it
    // moves the window on every press that reaches it.
    setAttribute(Qt::WA_NoMousePropagation);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickablePicture::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickablePicture::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        DrawFocusFrame(painter, rect());
    }
}

} // namespace qelvar
