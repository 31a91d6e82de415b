#include "skin/bitmap_slider.h"

#include "skin/focus_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace qelvar {

CBitmapSlider::CBitmapSlider(int controlId, QWidget* parent, bool enabled)
    : QWidget(parent), controlId_(controlId), inputEnabled_(enabled) {
    setFocusPolicy(Qt::StrongFocus);
}

CBitmapSlider::~CBitmapSlider() = default;

void CBitmapSlider::AttachPicture(const QPixmap& picture) {
    // In the window's pixels, whatever the picture's density.
    const QSize size = picture.deviceIndependentSize().toSize();
    pictureWidth_ = size.width();
    pictureHeight_ = size.height();
    resize(pictureWidth_, pictureHeight_);
    picture_ = QPixmap();
    hasPicture_ = false;
    update();
}

void CBitmapSlider::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

int CBitmapSlider::SetPageSize(int page) {
    int previous = page_;
    page_ = page;
    return previous;
}

void CBitmapSlider::SetValue(int value) {
    // A reversed range still clamps to its two ends.
    int low = std::min(minimum_, maximum_);
    int high = std::max(minimum_, maximum_);
    value_ = std::clamp(value, low, high);
    update();
}

void CBitmapSlider::SetBitmap(const QPixmap& picture) {
    picture_ = picture;
    hasPicture_ = true;
    repaint();
}

void CBitmapSlider::SetScale(double scale) {
    pointerOffset_ = kPointerOffset * (scale > 0 ? scale : 1.0);
}

int CBitmapSlider::PixelOfValue(int value) const {
    // An empty range has a single value, at the left end.
    if (maximum_ == minimum_)
        return 0;
    double pixel = double(value - minimum_) / double(maximum_ - minimum_) * pictureWidth_;
    return int(pixel);
}

int CBitmapSlider::ValueOfPixel(int pixel) const {
    // Without a picture there is no scale: the pointer means the minimum.
    if (pictureWidth_ <= 0)
        return minimum_;
    double value = minimum_ + (double(pixel) + pointerOffset_) / double(pictureWidth_) *
                                  double(maximum_ - minimum_);
    return int(value);
}

void CBitmapSlider::Report() {
    emit valueReported(controlId_, value_);
}

void CBitmapSlider::FollowPointer(int x) {
    if (x != PixelOfValue(value_)) {
        SetValue(ValueOfPixel(x));
        Report();
    }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event) {
    if (!inputEnabled_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press grabs the mouse until the release (Qt does this for every press).
    setFocus(Qt::MouseFocusReason);
    focusFlag_ = true;
    dragging_ = true;
    FollowPointer(event->position().toPoint().x());
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!inputEnabled_)
        return;
    if (dragging_)
        FollowPointer(event->position().toPoint().x());
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!inputEnabled_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    Report();
}

void CBitmapSlider::leaveEvent(QEvent* event) {
    if (inputEnabled_) {
        focusFlag_ = false;
        wheel_.Reset();
        update();
    }
    QWidget::leaveEvent(event);
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event) {
    if (!inputEnabled_) {
        QWidget::keyPressEvent(event);
        return;
    }
    int value = value_;
    switch (event->key()) {
    case Qt::Key_PageUp:
        value -= page_;
        break;
    case Qt::Key_PageDown:
        value += page_;
        break;
    case Qt::Key_End:
        value = maximum_;
        break;
    case Qt::Key_Home:
        value = minimum_;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        value += 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        value -= 1;
        break;
    default:
        // Tab and every other key keep their usual meaning.
        QWidget::keyPressEvent(event);
        return;
    }
    SetValue(value);
    Report();
}

void CBitmapSlider::wheelEvent(QWheelEvent* event) {
    if (!inputEnabled_ || !focusFlag_) {
        event->ignore();
        return;
    }
    // Every full notch (120 units, or as many pixels from a touchpad that sends only pixels)
    // moves the value one step: away from the user lowers it, towards the user raises it, as
    // Up and Down do. A delta that completes no step changes and reports nothing.
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->pixelDelta().y();
    const int steps = wheel_.Add(delta);
    if (steps == 0)
        return;
    SetValue(value_ - steps);
    Report();
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect client(0, 0, pictureWidth_, pictureHeight_);
    if (hasPicture_)
        painter.drawPixmap(0, 0, picture_);
    else
        painter.fillRect(client, Qt::black);
    if (focusFlag_) {
        // A dotted focus rectangle just inside the edge, drawn over the picture.
        QPen pen(QColor(255, 255, 255, 160), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else if (hasFocus()) {
        DrawFocusFrame(painter, rect()); // reached with the keyboard
    }
}

} // namespace qelvar
