#include "skin/skin_color_button.h"

#include "skin/colour_popup.h"
#include "skin/skin_colour.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace qelvar {
namespace {

// The grey of the drop-down part.
const QColor kDropDownGrey(148, 146, 139);
// The frame of the swatch and of the button.
const QColor kFrameColour(0x15, 0x17, 0x1a);
const QColor kFaceColour(0x2b, 0x2e, 0x34);
const QColor kAccent(0xff, 0x82, 0x00);
// The face lies this far inside the button's edge.
constexpr int kFaceInset = 2;

// A rectangle given by its edges, right and bottom exclusive, as the face geometry is stated.
struct Edges {
    int left, top, right, bottom;
    QRect ToRect() const { return QRect(left, top, right - left, bottom - top); }
};

} // namespace

CSkinColorBtn::CSkinColorBtn(QWidget* parent) : QAbstractButton(parent), automatic_(kNoColour) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CSkinColorBtn::ShowPopup);
}

CSkinColorBtn::~CSkinColorBtn() {
    if (popup_)
        popup_->close();
}

void CSkinColorBtn::SetColour(uint32_t colour) {
    chosen_ = colour;
    update();
}

void CSkinColorBtn::ClearColour() {
    chosen_.reset();
    update();
}

uint32_t CSkinColorBtn::Colour() const {
    return chosen_.value_or(automatic_);
}

void CSkinColorBtn::SetAutomaticColour(uint32_t colour) {
    automatic_ = colour;
    update();
}

QSize CSkinColorBtn::sizeHint() const {
    return QSize(60, 24);
}

ColourPopup* CSkinColorBtn::Popup() const {
    return popup_.data();
}

void CSkinColorBtn::ShowPopup() {
    if (popup_)
        return;
    popup_ = new ColourPopup(this, Colour(), automatic_, columns_, automaticText_, otherText_,
                             chooser_ ? *chooser_ : standardChooser_);
    connect(popup_, &ColourPopup::colourPicked, this, &CSkinColorBtn::OnPicked);
    connect(popup_, &QObject::destroyed, this, [this] { update(); });
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
}

void CSkinColorBtn::OnPicked(uint32_t colour, bool automatic) {
    if (automatic)
        chosen_.reset();
    else
        chosen_ = colour;
    update();
    emit colourChosen(colour, automatic);
}

void CSkinColorBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The button's own plate, in the skin's dark style.
    QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath platePath;
    platePath.addRoundedRect(plate, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(platePath, kFaceColour);
    painter.setPen(QPen(hover_ || isDown() ? kAccent : kFrameColour, 1));
    painter.drawPath(platePath);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const Edges face{kFaceInset, kFaceInset, width() - kFaceInset, height() - kFaceInset};

    // The swatch: the face enlarged by one pixel, its right edge at half of that edge + 5.
    Edges swatch{face.left - 1, face.top - 1, face.right + 1, face.bottom + 1};
    swatch.right = swatch.right / 2 + 5;
    QRect swatchRect = swatch.ToRect();
    painter.setPen(kFrameColour);
    painter.drawRect(swatchRect.adjusted(0, 0, -1, -1));
    const uint32_t colour = Colour();
    if (isEnabled() && colour != kNoColour)
        painter.fillRect(swatchRect.adjusted(1, 1, -1, -1), ColourFromBgr(colour));

    // The drop-down part: the face enlarged by 1 horizontally and 2 vertically, its left edge
    // at half of its right edge + its left edge + 3.
    Edges drop{face.left - 1, face.top - 2, face.right + 1, face.bottom + 2};
    drop.left = drop.right / 2 + drop.left + 3;
    painter.fillRect(drop.ToRect() & rect(), kDropDownGrey);

    // The drop-down mark.
    const int right = face.right + 1;
    const int middle = height() / 2;
    QPolygon mark;
    mark << QPoint(right - 11, middle - 2) << QPoint(right - 5, middle - 2)
         << QPoint(right - 8, middle + 1);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(mark);

    if (hasFocus()) {
        // Further out than a standard button's focus rectangle.
        QPen pen(kAccent, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CSkinColorBtn::focusOutEvent(QFocusEvent* event) {
    setDown(false);
    hover_ = false;
    repaint();
    QAbstractButton::focusOutEvent(event);
}

void CSkinColorBtn::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CSkinColorBtn::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace qelvar
