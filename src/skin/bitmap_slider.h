// CBitmapSlider: a horizontal slider that shows a picture chosen by its owner (one picture per
// value) and turns mouse, key and wheel input into a value. After every change, and after
// every release of the mouse button, it reports its value with valueReported.
#pragma once

#include "skin/wheel_steps.h"

#include <QPixmap>
#include <QWidget>

namespace qelvar {

class CBitmapSlider : public QWidget {
    Q_OBJECT

public:
    // `controlId` is carried by every report; a slider built disabled ignores all input.
    explicit CBitmapSlider(int controlId, QWidget* parent = nullptr, bool enabled = true);
    ~CBitmapSlider() override;

    int ControlId() const { return controlId_; }

    // Takes the picture's size as the control's size (keeping its position); the control shows
    // a blank surface until the first SetBitmap.
    void AttachPicture(const QPixmap& picture);
    void SetRange(int minimum, int maximum);
    // Returns the previous page size.
    int SetPageSize(int page);
    // Clamps to the range and repaints.
    void SetValue(int value);
    // Shows `picture` from now on and repaints at once.
    virtual void SetBitmap(const QPixmap& picture);
    // The scale the window is laid out at: the pointer's offset shrinks with the pictures.
    void SetScale(double scale);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Value() const { return value_; }
    int PageSize() const { return page_; }
    bool HasFocusFlag() const { return focusFlag_; }
    bool IsDragging() const { return dragging_; }

    // The pixel of a value and the value under a pixel (computed in floating point, truncated
    // toward zero); the value under a pixel lies 10 pixels of the drawn skin (10 × the scale)
    // to the left of it.
    int PixelOfValue(int value) const;
    int ValueOfPixel(int pixel) const;

signals:
    void valueReported(int controlId, int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Where the pointer's tip lies on the skin's slider pictures, left of the value it picks.
    static constexpr double kPointerOffset = 10.0;

    void Report();
    void FollowPointer(int x);

    const int controlId_;
    const bool inputEnabled_;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    int page_ = 10;
    double pointerOffset_ = kPointerOffset;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    QPixmap picture_;
    bool hasPicture_ = false;
    bool dragging_ = false;
    bool focusFlag_ = false;
    WheelSteps wheel_;
};

} // namespace qelvar
