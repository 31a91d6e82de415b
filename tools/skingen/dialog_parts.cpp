/*
 * Makes the painters that the dialogs' scenes attach to their buttons. Each factory returns a
 * closure holding copies of its icon, label and colour, so it can be called long after the factory
 * has returned. When called, it draws the button surface for the given look first and the content
 * on top. DrawDialogTitle instead paints at once.
 */
#include "dialog_parts.h"

#include <QFontMetrics>

namespace skingen {

using namespace colours;

PaintFn PlainButton(qreal radius) {
    return [=](QPainter& p, const QRect& r, Look look) { DrawButton(p, r, look, radius); };
}

PaintFn IconLabelButton(Icon icon, const QString& label) {
    return [=](QPainter& p, const QRect& r, Look look) {
        DrawButton(p, r, look, 6);
        const QColor colour = ContentColour(look);
        // The font must match the one passed to DrawText below, or the group is no longer centred.
        // A 49 pixel label makes a group of 70, which starts 15 pixels into a button 100 wide.
        QFontMetrics metrics(SkinFont(12, QFont::DemiBold));
        const int iconSide = 14, spacing = 7;
        const int width = iconSide + spacing + metrics.horizontalAdvance(label);
        const qreal left = r.left() + (r.width() - width) / 2.0;
        DrawIcon(p, QRectF(left, r.top() + (r.height() - iconSide) / 2.0, iconSide, iconSide), icon,
                 colour, 1.6);
        DrawText(p, QRectF(left + iconSide + spacing, r.top(), width, r.height()), label, 12,
                 colour, QFont::DemiBold, Qt::AlignVCenter | Qt::AlignLeft);
    };
}

PaintFn LeadingIconButton(Icon icon, const QColor& iconColour) {
    return [=](QPainter& p, const QRect& r, Look look) {
        DrawButton(p, r, look, 6);
        // A colour of its own gives way to the look's colour when the button is disabled; the
        // default, invalid colour always does.
        QColor colour =
            iconColour.isValid() && look != Look::Disabled ? iconColour : ContentColour(look);
        const int side = 12;
        DrawIcon(p, QRectF(r.left() + 11, r.top() + (r.height() - side) / 2.0, side, side), icon,
                 colour, 1.6);
    };
}

PaintFn IconSquareButton(Icon icon) {
    return [=](QPainter& p, const QRect& r, Look look) {
        DrawButton(p, r, look, 6);
        qreal side = std::min(r.width(), r.height()) * 0.5;
        QRectF box(0, 0, side, side);
        // QRectF keeps the exact centre, which an integer QRect would round.
        box.moveCenter(QRectF(r).center());
        DrawIcon(p, box, icon, ContentColour(look), 1.6);
    };
}

void DrawDialogTitle(QPainter& p, const QRect& bar, Icon icon, const QString& title) {
    QRectF mark(bar.left() + 16, bar.top() + (bar.height() - 26) / 2.0, 26, 26);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentDeep);
    p.drawRoundedRect(mark, 6, 6);
    p.restore();
    DrawIcon(p, mark.adjusted(6, 6, -6, -6), icon, kAccentLight, 1.6);
    if (!title.isEmpty())
        DrawText(p, QRectF(mark.right() + 10, bar.top(), 360, bar.height()), title, 14, kText,
                 QFont::DemiBold, Qt::AlignVCenter | Qt::AlignLeft);
}

} // namespace skingen
