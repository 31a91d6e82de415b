/*
 * Turns a button's state into a picture part, a caption and optional frames at paint time. The
 * setters store state and then repaint at once or queue an update. Setters that change pictures or
 * offset also announce the button's rectangle to the picture sets before the repaint, so the parts
 * are known before painting asks for one. Painting picks one face from the state flags, and that
 * face selects both the picture set and the caption colour. Resizing, disabling and selecting
 * announce again, because each can change which parts are needed.
 */
#include "skin/png_button.h"

#include "skin/focus_frame.h"
#include "skin/skin_colour.h"

#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace qelvar {
namespace {

// The longest caption drawn, in characters.
constexpr int kCaptionMax = 260;

// The left and top flags are zero, so they can't be tested and are simply what remains when no
// other flag is set. Centre wins over right when both are given. The default format 37 is 0x20 +
// 0x04 + 0x01, which gives centred both ways; 0x05, without the single-line flag, gives centred
// horizontally but at the top.
Qt::Alignment AlignmentOf(int format) {
    Qt::Alignment align;
    if (format & kTextCenter)
        align |= Qt::AlignHCenter;
    else if (format & kTextRight)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    // Vertical placement applies to single-line captions only, as with the classic format.
    if ((format & kTextSingleLine) && (format & kTextVCenter))
        align |= Qt::AlignVCenter;
    else if ((format & kTextSingleLine) && (format & kTextBottom))
        align |= Qt::AlignBottom;
    else
        align |= Qt::AlignTop;
    return align;
}

} // namespace

CPngButton::CPngButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

CPngButton::~CPngButton() = default;

void CPngButton::SetPictures(int offsetX, int offsetY, const PictureSet& normal,
                             const PictureSet& hover, const PictureSet& pressed,
                             const PictureSet& disabled, const PictureSet& selected) {
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    SetPictures(normal, hover, pressed, disabled, selected);
}

void CPngButton::SetPictures(int offsetX, int offsetY, const ButtonPictures& pictures) {
    SetPictures(offsetX, offsetY, pictures.normal, pictures.hover, pictures.pressed,
                pictures.disabled, pictures.selected);
}

void CPngButton::SetPictures(const PictureSet& normal, const PictureSet& hover,
                             const PictureSet& pressed, const PictureSet& disabled,
                             const PictureSet& selected) {
    normal_ = normal;
    hoverSet_ = hover;
    pressed_ = pressed;
    disabled_ = disabled;
    selectedSet_ = selected;
    // Must follow the storing of the offset and the sets, since it reads both.
    AnnounceParts();
    // Hover is cleared even if the pointer is over the button, so the hover face returns only with
    // the next enter event.
    hover_ = false;
    setDown(false);
    repaint();
}

void CPngButton::SetCheckPictures(const PictureSet& unchecked, const PictureSet& checked,
                                  bool checkMode, bool checkedState) {
    unchecked_ = unchecked;
    checked_ = checked;
    AnnounceParts();
    hover_ = false;
    setDown(false);
    // The two sets are stored and announced even when check mode is off; CurrentFace then ignores
    // them. The checked state is the one passed here: no click handler in this class toggles it,
    // and QAbstractButton's own checked flag isn't consulted.
    checkMode_ = checkMode;
    checkedState_ = checkedState;
    repaint();
}

void CPngButton::SetSelected(bool selected, bool repaintNow) {
    selected_ = selected;
    if (selected_)
        selectedSet_.Announce(PictureSource());
    if (repaintNow)
        repaint();
}

void CPngButton::SetTextStyle(bool showText, int pointSize, const QString& face,
                              const ButtonTextColours& colours, int format) {
    showText_ = showText;
    pointSize_ = pointSize;
    face_ = face;
    textColours_ = colours;
    format_ = format;
    repaint();
}

void CPngButton::SetTextScale(double scale) {
    textScale_ = scale;
    update();
}

void CPngButton::SetTextAngle(int tenthsOfDegree, bool heavy) {
    angle_ = tenthsOfDegree;
    heavy_ = heavy;
    repaint();
}

void DrawButtonFrame(QPainter& painter, const QRect& button, uint32_t colour) {
    // For a 20 by 10 button at the origin this is x 1 to 18 and y 1 to 8. QRect's right and bottom
    // are the last pixels inside, so the bars starting at bottom - 1 and right - 1 cover rows 7
    // and 8 and columns 17 and 18.
    const QRect outer = button.adjusted(1, 1, -1, -1);
    if (outer.width() <= 0 || outer.height() <= 0)
        return;
    const QColor c = ColourFromBgr(colour);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 2), c);
    painter.fillRect(QRect(outer.left(), outer.bottom() - 1, outer.width(), 2), c);
    painter.fillRect(QRect(outer.left(), outer.top(), 2, outer.height()), c);
    painter.fillRect(QRect(outer.right() - 1, outer.top(), 2, outer.height()), c);
}

void CPngButton::SetFrame(uint32_t colour, bool frameMode) {
    if (colour == frameColour_ && frameMode == frameMode_)
        return;
    frameColour_ = colour;
    frameMode_ = frameMode;
    // The lighting view frames many keys at once: they are all painted at the next paint.
    update();
}

void CPngButton::SetTooltip(const QString& text, bool activate) {
    if (text.isEmpty())
        return;
    tooltipText_ = text;
    tooltipActive_ = activate;
    // An inactive text is kept but withheld from Qt, so hovering shows nothing.
    setToolTip(activate ? text : QString());
}

void CPngButton::SetPaintNotification(PaintNotification notification) {
    notification_ = std::move(notification);
}

// The order of the tests is the priority: disabled beats everything, and check mode hides pressed,
// hover and selected. A selected button under the pointer therefore shows its hover face.
CPngButton::Face CPngButton::CurrentFace() const {
    if (!isEnabled())
        return Face::Disabled;
    if (checkMode_)
        return checkedState_ ? Face::Checked : Face::Unchecked;
    if (isDown())
        return Face::Pressed;
    if (hover_)
        return Face::Hover;
    if (selected_)
        return Face::Selected;
    return Face::Normal;
}

const PictureSet& CPngButton::SetOf(Face face) const {
    switch (face) {
    case Face::Hover:
        return hoverSet_;
    case Face::Pressed:
        return pressed_;
    case Face::Disabled:
        return disabled_;
    case Face::Selected:
        return selectedSet_;
    case Face::Unchecked:
        return unchecked_;
    case Face::Checked:
        return checked_;
    case Face::Normal:
    case Face::Frame:
        break;
    }
    return normal_;
}

uint32_t CPngButton::TextColourOf(Face face) const {
    switch (face) {
    case Face::Hover:
        return textColours_.hover;
    case Face::Pressed:
        return textColours_.pressed;
    case Face::Disabled:
        return textColours_.disabled;
    case Face::Selected:
        return textColours_.selected;
    // Checked and unchecked faces have no colour of their own and take the normal one.
    default:
        return textColours_.normal;
    }
}

QSize CPngButton::sizeHint() const {
    // Hinting the current size keeps adjustSize() from changing the size the dialog gave the
    // button.
    return size();
}

void CPngButton::paintEvent(QPaintEvent*) {
    const Face face = CurrentFace();
    QPainter painter(this);
    if (frameMode_) {
        // A frame two pixels wide on the rectangle (1, 1)..(width - 1, height - 1), no fill:
        // the dialog's background shows inside it.
        DrawButtonFrame(painter, rect(), frameColour_);
    } else {
        const PicturePart part = SetOf(face).Part(PictureSource());
        if (!part.pixmap.isNull())
            painter.drawPixmap(part.at, part.pixmap);
    }
    if (showText_)
        DrawCaption(painter, face);
    if (hasFocus())
        DrawFocusFrame(painter, rect());
    // The painter is ended first, so the callback runs with no painter active on the button. A
    // callback that calls update() brings on another paint, and with it another call.
    painter.end();
    if (notification_)
        notification_(*this, face == Face::Normal);
}

void CPngButton::DrawCaption(QPainter& painter, Face face) const {
    QString caption = text().left(kCaptionMax);
    if (caption.isEmpty())
        return;
    QFont font(face_);
    font.setStyleHint(QFont::SansSerif);
    // Qt requires a point size above zero, hence the floor of 1. Size 8 at scale 1.5 gives 12
    // points.
    font.setPointSizeF(qMax(1.0, pointSize_ * textScale_));
    font.setWeight(heavy_ ? QFont::Black : QFont::Normal);
    painter.setFont(font);
    painter.setPen(ColourFromBgr(TextColourOf(face)));
    Qt::Alignment align = AlignmentOf(format_);
    int flags = int(align) | ((format_ & kTextWordBreak) ? int(Qt::TextWordWrap) : 0);
    if (angle_ == 0) {
        painter.drawText(rect(), flags, caption);
        return;
    }
    // Rotated captions turn about the button's centre, which keeps them centred on it.
    painter.save();
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    // Qt turns clockwise for positive angles, so the sign is reversed: 900 becomes -90 degrees,
    // and the caption reads upwards.
    painter.rotate(-angle_ / 10.0);
    // The box is centred on the new origin and twice the button's width, leaving a turned caption
    // more room along its line. The format flags are not used here: the text is centred and not
    // wrapped.
    QRectF box(-width(), -height() / 2.0, 2.0 * width(), height());
    painter.drawText(box, Qt::AlignCenter, caption);
    painter.restore();
}

QRect CPngButton::PictureSource() const {
    // The face starts one pixel up and left of the offset: the classic picture origin.
    return QRect(offsetX_ - 1, offsetY_ - 1, width(), height());
}

void CPngButton::AnnounceParts() const {
    const QRect source = PictureSource();
    for (const PictureSet* set : {&normal_, &hoverSet_, &pressed_, &unchecked_, &checked_})
        set->Announce(source);
    // Few buttons are selected or disabled at a time (an assigned key is selected): only those
    // that are have their part of those pictures cut, all those that are by the next painting
    // together.
    if (selected_)
        selectedSet_.Announce(source);
    if (!isEnabled())
        disabled_.Announce(source);
}

void CPngButton::changeEvent(QEvent* event) {
    // Qt sends this event after the enabled state has changed, so isEnabled() already gives the
    // new value.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        disabled_.Announce(PictureSource());
    QAbstractButton::changeEvent(event);
}

void CPngButton::resizeEvent(QResizeEvent* event) {
    // The source rectangle takes its size from the widget, so earlier announcements no longer
    // match after a resize.
    AnnounceParts();
    QAbstractButton::resizeEvent(event);
}

void CPngButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    if (tooltipActive_ && !tooltipText_.isEmpty()) {
        setToolTip(tooltipText_);
        // Shows the tooltip at once instead of after Qt's usual delay; it goes away when the
        // pointer leaves the button's rectangle.
        QToolTip::showText(QCursor::pos(), tooltipText_, this, rect());
    }
    QAbstractButton::enterEvent(event);
}

void CPngButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click is a click of its own, not a double-click.
    mousePressEvent(event);
}

} // namespace qelvar
