#include "skin/clickable_picture.h"

#include <QMouseEvent>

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

} // namespace qelvar
