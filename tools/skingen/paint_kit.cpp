/*
 * Paints the skin's surfaces, key caps, buttons, icons, toggles and lamps with QPainter, in fixed
 * colours that mostly follow from the Look passed in. The functions save the painter's state and
 * restore it, so they can be called one after another without affecting each other. Key caps,
 * buttons and icon buttons draw nothing for Look::Hidden. Text is set in the font from SkinFont,
 * which does not notice a missing family, so CheckSkinFont has to be asked before the pictures can
 * be relied on.
 */
#include "paint_kit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace skingen {

using namespace colours;

QFont SkinFont(int pixelSize, int weight) {
    QFont font(QString::fromUtf8(kSkinFontFamily));
    // The upright faces only: where other faces of the family (condensed, light) are
    // installed as well, they are never chosen.
    font.setStretch(QFont::Unstretched);
    // The size is in pixels because a size in points would change with the resolution of the
    // device painted on.
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Qt silently substitutes another font when a family is missing, so the family being listed is not
// enough. QFontInfo tells which font was really matched, and it is asked for both the normal and
// the bold weight.
bool CheckSkinFont(QStringList& errors) {
    const QString family = QString::fromUtf8(kSkinFontFamily);
    if (QFontDatabase::hasFamily(family) &&
        QFontInfo(SkinFont(12, QFont::Normal)).family() == family &&
        QFontInfo(SkinFont(12, QFont::Bold)).family() == family)
        return true;
    errors << QStringLiteral("the font family \"%1\" is not installed (Debian package %2): "
                             "the skin is drawn in that family only, so that it comes out the "
                             "same on every machine")
                  .arg(family, QString::fromUtf8(kSkinFontPackage));
    return false;
}

void DrawText(QPainter& p, const QRectF& r, const QString& text, int pixelSize,
              const QColor& colour, int weight, int flags) {
    p.save();
    p.setFont(SkinFont(pixelSize, weight));
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

// Fills only the rounded shape, so the corners outside it keep whatever the picture held before.
// The border is centred on the window's edge, which leaves just its inner half within the window.
void DrawWindowSurface(QPainter& p, const QRect& window, int radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(window), radius, radius);
    QLinearGradient g(window.topLeft(), window.bottomLeft());
    g.setColorAt(0, kWindowTop);
    g.setColorAt(1, kWindowBottom);
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0x34, 0x37, 0x3e), 1));
    p.drawPath(QPainterPath(path).translated(0, 0));
    QPainterPath inner;
    // A second outline 1.5 pixels further in, in nearly transparent white, gives the edge a faint
    // bevel. Its radius is one less so that the two curves stay roughly parallel.
    inner.addRoundedRect(QRectF(window).adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    p.setPen(QPen(QColor(255, 255, 255, 10), 1));
    p.drawPath(inner);
    p.restore();
}

void DrawTitleBar(QPainter& p, const QRect& bar, int windowRadius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // The bar should be round at the top and square at the bottom, so a fully rounded shape is
    // joined with a plain rectangle over its lower half. The inset of 1 keeps the window's border
    // visible.
    path.addRoundedRect(QRectF(bar).adjusted(1, 1, -1, 0), windowRadius - 1, windowRadius - 1);
    QPainterPath bottom;
    bottom.addRect(QRectF(bar).adjusted(1, bar.height() / 2.0, -1, 0));
    // United into one path so that the gradient is filled once, with no seam where the two shapes
    // overlap.
    path = path.united(bottom);
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, kTitleBar.lighter(106));
    g.setColorAt(1, kTitleBar);
    p.fillPath(path, g);
    p.restore();
    // QRect::bottom is the last row inside the bar, 55 for a bar 56 high from 0, so the line is
    // drawn at 55.5 and its light companion at 56.5, just below the bar.
    DrawDivider(p, bar.left() + 1, bar.right(), bar.bottom() + 0.5);
}

void DrawPanel(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // The inset of half a pixel puts a border one pixel wide exactly on the outermost pixels.
    // Without it the border would be spread over two pixels and look blurred.
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // A soft shadow below the card.
    for (int i = 1; i <= 3; ++i) {
        // The three layers are shifted down by 1, 2 and 3 pixels and drawn before the card, which
        // then covers most of them. Below the card the first row gets all three, the second two
        // and the third one, so the shadow fades out.
        QPainterPath shadow;
        shadow.addRoundedRect(r.adjusted(0, i, 0, i), radius, radius);
        p.fillPath(shadow, QColor(0, 0, 0, 18));
    }
    p.fillPath(path, kPanel);
    p.setPen(QPen(kPanelBorder, 1));
    p.drawPath(path);
    p.restore();
}

// Paints the area under the keys with a gradient that gets slightly darker towards the bottom,
// then the border, then the light strip, which has to come last to lie over the border.
void DrawPlate(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kPlate);
    g.setColorAt(1, kPlate.darker(112));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0x2a, 0x2d, 0x33), 1));
    p.drawPath(path);
    // A thin accent line along the top edge, the keyboard's light strip.
    QLinearGradient strip(r.topLeft(), r.topRight());
    // The three stops share one colour and differ in opacity alone, 0, 140 and 0, so the strip
    // fades at its ends without changing hue.
    strip.setColorAt(0, QColor(255, 130, 0, 0));
    strip.setColorAt(0.5, QColor(255, 130, 0, 140));
    strip.setColorAt(1, QColor(255, 130, 0, 0));
    p.setPen(QPen(QBrush(strip), 1.2));
    // The line keeps two radii away from each side, 24 pixels for a radius of 12, which is well
    // clear of the rounded corners.
    p.drawLine(QPointF(r.left() + radius * 2, r.top() + 0.8),
               QPointF(r.right() - radius * 2, r.top() + 0.8));
    p.restore();
}

void DrawField(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(path, kField);
    p.setPen(QPen(QColor(0x36, 0x3a, 0x42), 1));
    p.drawPath(path);
    p.restore();
}

// Draws a dark line with a very faint light one directly below, which reads as a groove. It takes
// up two pixel rows, and y should end in .5 so that each line covers one row.
void DrawDivider(QPainter& p, qreal x1, qreal x2, qreal y) {
    p.save();
    p.setPen(QPen(kHairline, 1));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    p.setPen(QPen(QColor(255, 255, 255, 8), 1));
    p.drawLine(QPointF(x1, y + 1), QPointF(x2, y + 1));
    p.restore();
}

namespace {

// CapStyleOf fills this by position, so the order of the fields is part of its meaning: a colour
// inserted in the middle would shift the ones after it.
struct CapStyle {
    QColor top, bottom, border, legend, legendTop;
    qreal borderWidth = 1;
    int drop = 0; // pixels the cap sinks when pressed
};

// Gives the complete set of colours for a look. Normal and Hidden share the values at the end,
// though DrawKeyCap returns before asking for Hidden.
CapStyle CapStyleOf(Look look) {
    switch (look) {
    case Look::Hover:
        return {QColor(0x45, 0x4a, 0x53),
                QColor(0x37, 0x3b, 0x42),
                kAccent,
                Qt::white,
                QColor(0xc9, 0xcd, 0xd3),
                1.5,
                0};
    case Look::Pressed:
        return {QColor(0x1f, 0x21, 0x25),
                QColor(0x25, 0x27, 0x2c),
                kAccent,
                QColor(0xff, 0x9b, 0x04),
                QColor(0xd9, 0x85, 0x20),
                1.5,
                1};
    case Look::Selected:
        return {QColor(0x55, 0x35, 0x14),
                QColor(0x40, 0x28, 0x10),
                kAccent,
                QColor(0xff, 0xdd, 0xb8),
                QColor(0xff, 0xb8, 0x70),
                1.5,
                0};
    case Look::Disabled:
        return {QColor(0x24, 0x26, 0x2a),
                QColor(0x22, 0x24, 0x28),
                QColor(0x2e, 0x31, 0x37),
                kTextOff,
                kTextOff,
                1,
                0};
    case Look::Unlit:
        return {QColor(0x20, 0x22, 0x26),
                QColor(0x1c, 0x1e, 0x21),
                QColor(0x2c, 0x2f, 0x35),
                QColor(0x6b, 0x70, 0x79),
                QColor(0x55, 0x5a, 0x62),
                1,
                0};
    case Look::Lit:
        return {QColor(0x4a, 0x4e, 0x57),
                QColor(0x3c, 0x40, 0x48),
                QColor(0xf2, 0xf3, 0xf5),
                Qt::white,
                QColor(0xe0, 0xe2, 0xe6),
                1.5,
                0};
    case Look::Normal:
    case Look::Hidden:
        break;
    }
    return {QColor(0x3a, 0x3e, 0x45),
            QColor(0x2c, 0x2f, 0x35),
            QColor(0x45, 0x4a, 0x52),
            QColor(0xe2, 0xe5, 0xe9),
            QColor(0x9a, 0xa0, 0xa8),
            1,
            0};
}

// Counts UTF-16 units, so "A" and "F5" both pass while "Tab" does not. DrawKeyCap uses the answer
// to start such legends at a larger size.
bool IsSingleGlyph(const QString& s) {
    return s.size() <= 2;
}

} // namespace

// `button` is the whole clickable rectangle and the cap is drawn 3 pixels inside it. For a G key
// of 38 by 28 the cap is 32 by 22, the normal face 30 by 18 and the room for the legend 27 by 16,
// so a change to an inset here also changes how legends fit.
void DrawKeyCap(QPainter& p, const QRect& button, Look look, const QString& legend,
                const QString& top) {
    if (look == Look::Hidden)
        return;
    const CapStyle s = CapStyleOf(look);
    QRectF cap = QRectF(button).adjusted(3, 3, -3, -3).translated(0, s.drop);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The cap's skirt: a darker edge below the top surface gives it depth.
    QPainterPath skirt;
    skirt.addRoundedRect(cap, 5, 5);
    p.fillPath(skirt, look == Look::Pressed ? QColor(0x18, 0x19, 0x1c) : QColor(0x1a, 0x1b, 0x1e));
    // The skirt shows 3 pixels below the face normally and 1 when pressed. Together with the drop
    // of one pixel this makes the cap look pushed in.
    QRectF face = cap.adjusted(1, 1, -1, look == Look::Pressed ? -1 : -3);
    QPainterPath facePath;
    facePath.addRoundedRect(face, 4, 4);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, s.top);
    g.setColorAt(1, s.bottom);
    p.fillPath(facePath, g);
    // Border of the whole cap.
    QPainterPath outline;
    // The outline is drawn in from the edge by half its own width, 0.75 for a border of 1.5, so
    // that a thicker border does not spill out of the cap.
    outline.addRoundedRect(
        cap.adjusted(s.borderWidth / 2, s.borderWidth / 2, -s.borderWidth / 2, -s.borderWidth / 2),
        5, 5);
    p.setPen(QPen(s.border, s.borderWidth));
    p.drawPath(outline);
    // A highlight along the top of the face.
    if (look != Look::Pressed && look != Look::Disabled && look != Look::Unlit) {
        p.setPen(QPen(QColor(255, 255, 255, 28), 1));
        p.drawLine(QPointF(face.left() + 4, face.top() + 1.5),
                   QPointF(face.right() - 4, face.top() + 1.5));
    }
    if (look == Look::Selected) {
        // Assigned keys carry a dot in their top-right corner.
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(face.right() - 4.5, face.top() + 4.5), 2.2, 2.2);
    }
    p.restore();

    // Legends: the largest size up to `preferred` that fits the cap's face, drawn narrower
    // (condensed) when the upright face is too wide at that size.
    QRectF text = face.adjusted(1.5, 1, -1.5, -1);
    // A font together with the horizontal scale to draw it at, where 1 means unchanged.
    struct Fitted {
        QFont font;
        qreal narrowing = 1;
    };
    constexpr qreal kCondensed = 0.86;
    // At each size the plain width is tried first, then 86 percent of it, and only then a smaller
    // size. With 27 pixels of room, a word 30 wide is kept at its size, since 30 * 0.86 = 25.8
    // fits, while one 40 wide needs 34.4 and goes on to the next size.
    auto fitted = [&](const QString& word, int preferred) {
        Fitted best{SkinFont(preferred, QFont::DemiBold)};
        for (int size = preferred; size >= 8; --size) {
            QFont font = SkinFont(size, QFont::DemiBold);
            qreal width = QFontMetricsF(font).horizontalAdvance(word);
            if (width <= text.width())
                return Fitted{font};
            // Overwritten at each size, so what remains after the loop belongs to size 8. It is
            // then squeezed as far as needed: 40 pixels into 27 gives 0.675, and the legend fits
            // in every case.
            best = Fitted{font, std::min(kCondensed, text.width() / width)};
            if (width * kCondensed <= text.width())
                return Fitted{font, kCondensed};
        }
        return best;
    };
    auto draw = [&](const QRectF& box, const QString& word, const Fitted& f, const QColor& c) {
        p.save();
        p.setFont(f.font);
        p.setPen(c);
        // Narrowed about the box's centre: the box widened by the same factor maps onto it.
        const qreal centre = box.center().x();
        // Shifting the centre to 0, scaling and shifting back narrows the text without moving it
        // sideways. Scaling alone would pull it towards the left edge of the picture.
        p.translate(centre, 0);
        p.scale(f.narrowing, 1);
        p.translate(-centre, 0);
        // For a box of 27 and a narrowing of 0.86 the text is laid out in about 31.4 pixels, which
        // the scale brings back to 27.
        const qreal wide = box.width() / f.narrowing;
        p.drawText(QRectF(centre - wide / 2, box.top(), wide, box.height()), Qt::AlignCenter, word);
        p.restore();
    };
    // Caps with two legends use fixed sizes of 10 and 12 and are not fitted, so both strings have
    // to be short.
    if (!top.isEmpty()) {
        QRectF upper(text.left(), text.top() + 1, text.width(), text.height() / 2 - 1);
        // The two boxes overlap a little to bring the lines closer together. With 26 pixels of
        // height the upper one covers 1 to 13 and the lower one 11 to 25.
        QRectF lower(text.left(), text.center().y() - 2, text.width(), text.height() / 2 + 1);
        draw(upper, top, Fitted{SkinFont(10, QFont::Normal)}, s.legendTop);
        draw(lower, legend, Fitted{SkinFont(12, QFont::DemiBold)}, s.legend);
    } else {
        draw(text, legend, fitted(legend, IsSingleGlyph(legend) ? 13 : 10), s.legend);
    }
}

// Draws the plate of a button without any content. Callers put text or icons on top and take their
// colour from ContentColour with the same look, so a new look needs a case in both functions.
void DrawButton(QPainter& p, const QRect& r, Look look, qreal radius) {
    if (look == Look::Hidden)
        return;
    QColor fillTop, fillBottom, border;
    switch (look) {
    case Look::Hover:
        fillTop = QColor(0x3a, 0x3e, 0x46);
        fillBottom = QColor(0x30, 0x33, 0x3a);
        border = kAccent;
        break;
    case Look::Pressed:
        fillTop = QColor(0x17, 0x18, 0x1b);
        fillBottom = QColor(0x1e, 0x20, 0x24);
        border = kAccent;
        break;
    case Look::Selected:
        fillTop = QColor(0x5a, 0x36, 0x12);
        fillBottom = QColor(0x45, 0x2a, 0x0f);
        border = kAccent;
        break;
    case Look::Disabled:
        fillTop = QColor(0x22, 0x24, 0x28);
        fillBottom = QColor(0x20, 0x22, 0x26);
        border = QColor(0x2c, 0x2f, 0x35);
        break;
    // Normal, Unlit and Lit end up here. The last two have colours of their own on key caps but
    // not on buttons.
    default:
        fillTop = QColor(0x33, 0x36, 0x3d);
        fillBottom = QColor(0x29, 0x2c, 0x32);
        border = QColor(0x40, 0x44, 0x4c);
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, fillTop);
    g.setColorAt(1, fillBottom);
    p.fillPath(path, g);
    p.setPen(QPen(border, look == Look::Hover || look == Look::Pressed ? 1.2 : 1));
    p.drawPath(path);
    if (look == Look::Normal || look == Look::Hover) {
        p.setPen(QPen(QColor(255, 255, 255, 20), 1));
        // The highlight runs between the corner curves, so it starts and ends one radius from the
        // sides.
        p.drawLine(QPointF(box.left() + radius, box.top() + 1.5),
                   QPointF(box.right() - radius, box.top() + 1.5));
    }
    if (look == Look::Selected) {
        // The chosen button of a group carries an accent bar along its bottom.
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        // The bar keeps 8 pixels from either side, so the button has to be more than 16 wide for
        // it to show.
        p.drawRoundedRect(QRectF(box.left() + 8, box.bottom() - 3.5, box.width() - 16, 2), 1, 1);
    }
    p.restore();
}

// The colour for text and icons that stand on DrawButton's plate. It is separate from the colours
// in DrawIconButton, which has its own rules for danger.
QColor ContentColour(Look look) {
    switch (look) {
    case Look::Hover:
        return kAccent;
    case Look::Pressed:
        return QColor(0xff, 0x9b, 0x04);
    case Look::Selected:
        return Qt::white;
    case Look::Disabled:
        return kTextOff;
    default:
        return QColor(0xd0, 0xd4, 0xda);
    }
}

// Icons are described in coordinates from -1 to 1 about the centre of `r`, so one description
// serves all sizes. The stroke is not scaled along with them: the caller picks a width that suits
// the box.
void DrawIcon(QPainter& p, const QRectF& r, Icon icon, const QColor& colour, qreal stroke) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The shorter side counts, so an icon in an oblong box stays undistorted and centred.
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // A coordinate of 1 is half the side: in a 14 pixel box, 0.5 lies 3.5 pixels from the centre.
    // Radii below are given as parts of the whole side, so s * 0.4 reaches to 0.8 in these
    // coordinates.
    auto pt = [&](qreal x, qreal y) { return QPointF(c.x() + x * s / 2, c.y() + y * s / 2); };
    auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) { p.drawLine(pt(x1, y1), pt(x2, y2)); };
    auto arrowHead = [&](qreal x, qreal y, qreal dx, qreal dy) {
        // A chevron pointing along (dx, dy) with its tip at (x, y).
        qreal k = 0.32;
        // (dx, dy) has to be a step of length 1 along an axis. For a tip at (0, -0.35) pointing up
        // with (0, -1), the two arms end at (0.32, -0.03) and (-0.32, -0.03), behind the tip on
        // either side.
        line(x, y, x - dx * k - dy * k, y - dy * k + dx * k);
        line(x, y, x - dx * k + dy * k, y - dy * k - dx * k);
    };
    switch (icon) {
    case Icon::Menu:
        line(-0.55, -0.45, 0.55, -0.45);
        line(-0.55, 0, 0.55, 0);
        line(-0.55, 0.45, 0.55, 0.45);
        break;
    case Icon::Help: {
        QPainterPath q;
        q.moveTo(pt(-0.35, -0.3));
        q.cubicTo(pt(-0.35, -0.75), pt(0.4, -0.75), pt(0.4, -0.3));
        q.cubicTo(pt(0.4, 0.0), pt(0.0, 0.0), pt(0.0, 0.3));
        p.drawPath(q);
        p.setBrush(colour);
        // The dot is filled without a pen, as the stroke would make it larger. Its radius follows
        // the stroke so that it matches the curve above.
        p.setPen(Qt::NoPen);
        p.drawEllipse(pt(0, 0.62), stroke * 0.8, stroke * 0.8);
        break;
    }
    case Icon::Minimize:
        line(-0.5, 0.1, 0.5, 0.1);
        break;
    case Icon::Close:
    case Icon::Cross:
        line(-0.45, -0.45, 0.45, 0.45);
        line(-0.45, 0.45, 0.45, -0.45);
        break;
    case Icon::Globe:
        p.drawEllipse(c, s * 0.4, s * 0.4);
        // The narrow ellipse has the same height as the circle and stands for a meridian. The line
        // after it spans the circle's full width.
        p.drawEllipse(c, s * 0.17, s * 0.4);
        line(-0.8, 0, 0.8, 0);
        break;
    case Icon::Chat: {
        QPainterPath b;
        b.addRoundedRect(QRectF(pt(-0.7, -0.6), pt(0.7, 0.35)), s * 0.12, s * 0.12);
        p.drawPath(b);
        // The tail leaves the bubble's lower edge at y = 0.35, goes to its point and comes back to
        // the same edge, so it has to move with the bubble.
        line(-0.3, 0.35, -0.45, 0.7);
        line(-0.45, 0.7, 0.05, 0.35);
        break;
    }
    case Icon::Share:
        p.drawEllipse(pt(-0.45, 0), s * 0.12, s * 0.12);
        p.drawEllipse(pt(0.45, -0.45), s * 0.12, s * 0.12);
        p.drawEllipse(pt(0.45, 0.45), s * 0.12, s * 0.12);
        line(-0.33, -0.06, 0.33, -0.39);
        line(-0.33, 0.06, 0.33, 0.39);
        break;
    case Icon::Keyboard: {
        QPainterPath b;
        b.addRoundedRect(QRectF(pt(-0.8, -0.5), pt(0.8, 0.5)), s * 0.08, s * 0.08);
        p.drawPath(b);
        for (int i = 0; i < 4; ++i) {
            qreal x = -0.5 + i * 0.33;
            // A line this short shows as a dot because of the round caps, which makes the row of
            // keys.
            line(x, -0.2, x + 0.02, -0.2);
        }
        line(-0.45, 0.2, 0.45, 0.2);
        break;
    }
    case Icon::Eraser: {
        QPainterPath e;
        e.moveTo(pt(-0.65, 0.25));
        e.lineTo(pt(0.05, -0.45));
        e.lineTo(pt(0.6, 0.1));
        e.lineTo(pt(0.05, 0.65));
        e.lineTo(pt(-0.25, 0.65));
        e.closeSubpath();
        p.drawPath(e);
        // Both ends lie on the slanted sides of the outline, so changing the corners means moving
        // this line as well.
        line(-0.3, -0.1, 0.25, 0.45);
        line(-0.25, 0.65, 0.7, 0.65);
        break;
    }
    case Icon::Plus:
        line(-0.5, 0, 0.5, 0);
        line(0, -0.5, 0, 0.5);
        break;
    case Icon::Trash:
        line(-0.55, -0.45, 0.55, -0.45);
        line(-0.15, -0.6, 0.15, -0.6);
        // The body is left open at the top, where the lid drawn before closes it.
        p.drawPolyline(QPolygonF()
                       << pt(-0.42, -0.45) << pt(-0.32, 0.62) << pt(0.32, 0.62) << pt(0.42, -0.45));
        line(-0.1, -0.2, -0.1, 0.4);
        line(0.1, -0.2, 0.1, 0.4);
        break;
    case Icon::Record:
        // Drawn as a solid disc, so the stroke width has no effect on this icon.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(c, s * 0.3, s * 0.3);
        break;
    case Icon::ToTop:
        line(-0.5, -0.6, 0.5, -0.6);
        // The shaft stops at -0.35, short of the bar at -0.6. That gap and the bar tell this icon
        // from Icon::Up, and ToBottom mirrors it.
        line(0, -0.35, 0, 0.6);
        arrowHead(0, -0.35, 0, -1);
        break;
    case Icon::Up:
        line(0, -0.55, 0, 0.6);
        arrowHead(0, -0.55, 0, -1);
        break;
    case Icon::Down:
        line(0, -0.6, 0, 0.55);
        arrowHead(0, 0.55, 0, 1);
        break;
    case Icon::ToBottom:
        line(-0.5, 0.6, 0.5, 0.6);
        line(0, -0.6, 0, 0.35);
        arrowHead(0, 0.35, 0, 1);
        break;
    case Icon::Folder: {
        QPainterPath f;
        f.moveTo(pt(-0.75, -0.5));
        f.lineTo(pt(-0.25, -0.5));
        f.lineTo(pt(-0.1, -0.3));
        f.lineTo(pt(0.75, -0.3));
        f.lineTo(pt(0.75, 0.55));
        f.lineTo(pt(-0.75, 0.55));
        f.closeSubpath();
        p.drawPath(f);
        break;
    }
    case Icon::Download:
        line(0, -0.65, 0, 0.25);
        // Download and Upload share the base line and differ in which end of the shaft carries the
        // head.
        arrowHead(0, 0.25, 0, 1);
        line(-0.6, 0.65, 0.6, 0.65);
        break;
    case Icon::Upload:
        line(0, 0.35, 0, -0.6);
        arrowHead(0, -0.6, 0, -1);
        line(-0.6, 0.65, 0.6, 0.65);
        break;
    case Icon::Check:
        p.drawPolyline(QPolygonF() << pt(-0.5, 0.0) << pt(-0.15, 0.38) << pt(0.55, -0.4));
        break;
    case Icon::ChevronDown:
        p.drawPolyline(QPolygonF() << pt(-0.4, -0.2) << pt(0, 0.2) << pt(0.4, -0.2));
        break;
    case Icon::ChevronLeft:
        p.drawPolyline(QPolygonF() << pt(0.2, -0.45) << pt(-0.2, 0) << pt(0.2, 0.45));
        break;
    case Icon::ChevronRight:
        p.drawPolyline(QPolygonF() << pt(-0.2, -0.45) << pt(0.2, 0) << pt(-0.2, 0.45));
        break;
    case Icon::Play: {
        QPainterPath t;
        t.moveTo(pt(-0.35, -0.55));
        t.lineTo(pt(0.55, 0));
        t.lineTo(pt(-0.35, 0.55));
        t.closeSubpath();
        p.drawPath(t);
        break;
    }
    case Icon::Function: {
        // The font size is cut to whole pixels, so a 14 pixel box gives 7. The box must be at
        // least 2 pixels for the size not to become 0, which Qt does not accept.
        QFont f = SkinFont(int(s * 0.55), QFont::Bold);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Fn"));
        break;
    }
    case Icon::Brush: {
        line(0.55, -0.6, -0.05, 0.05);
        QPainterPath tip;
        // The tip starts and ends where the handle stops, so the filled shape joins it without a
        // gap.
        tip.moveTo(pt(-0.05, 0.05));
        tip.cubicTo(pt(-0.45, -0.05), pt(-0.55, 0.35), pt(-0.65, 0.62));
        tip.cubicTo(pt(-0.3, 0.6), pt(0.05, 0.5), pt(-0.05, 0.05));
        p.setBrush(colour);
        p.drawPath(tip);
        break;
    }
    case Icon::Bucket: {
        QPainterPath b;
        b.moveTo(pt(-0.55, -0.1));
        b.lineTo(pt(0.0, -0.62));
        b.lineTo(pt(0.5, -0.1));
        b.lineTo(pt(-0.05, 0.45));
        b.closeSubpath();
        p.drawPath(b);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(pt(0.6, 0.42), s * 0.09, s * 0.13);
        break;
    }
    case Icon::ArrowLeft:
        line(0.55, 0, -0.55, 0);
        arrowHead(-0.55, 0, -1, 0);
        break;
    case Icon::ArrowRight:
        line(-0.55, 0, 0.55, 0);
        arrowHead(0.55, 0, 1, 0);
        break;
    case Icon::ArrowUp:
        line(0, 0.55, 0, -0.55);
        arrowHead(0, -0.55, 0, -1);
        break;
    case Icon::ArrowDown:
        line(0, -0.55, 0, 0.55);
        arrowHead(0, 0.55, 0, 1);
        break;
    case Icon::Converge:
        line(-0.75, 0, -0.2, 0);
        // The heads meet near the centre and point towards each other. In Spread the same arrows
        // sit at the outer ends and point away.
        arrowHead(-0.2, 0, 1, 0);
        line(0.75, 0, 0.2, 0);
        arrowHead(0.2, 0, -1, 0);
        p.drawEllipse(c, s * 0.05, s * 0.05);
        break;
    case Icon::Spread:
        line(-0.15, 0, -0.75, 0);
        arrowHead(-0.75, 0, -1, 0);
        line(0.15, 0, 0.75, 0);
        arrowHead(0.75, 0, 1, 0);
        p.drawEllipse(c, s * 0.05, s * 0.05);
        break;
    case Icon::Profiles: {
        for (int i = 0; i < 3; ++i) {
            // The three bars are centred at -0.45, 0 and 0.45 and are 0.28 high, which leaves 0.17
            // between them.
            qreal y = -0.45 + i * 0.45;
            QPainterPath b;
            b.addRoundedRect(QRectF(pt(-0.6, y - 0.14), pt(0.6, y + 0.14)), s * 0.05, s * 0.05);
            p.drawPath(b);
        }
        break;
    }
    case Icon::Chip: {
        QPainterPath b;
        b.addRoundedRect(QRectF(pt(-0.45, -0.45), pt(0.45, 0.45)), s * 0.06, s * 0.06);
        p.drawPath(b);
        for (int i = -1; i <= 1; ++i) {
            // One pass draws a pin on each of the four sides at the same offset, so three passes
            // give twelve pins.
            qreal k = i * 0.25;
            line(-0.7, k, -0.45, k);
            line(0.45, k, 0.7, k);
            line(k, -0.7, k, -0.45);
            line(k, 0.45, k, 0.7);
        }
        break;
    }
    }
    p.restore();
}

// Has a plate for Hover and Pressed only. In the other visible looks just the icon is drawn, so
// the surface behind shows through.
void DrawIconButton(QPainter& p, const QRect& r, Look look, Icon icon, bool danger) {
    if (look == Look::Hidden)
        return;
    QColor iconColour = kTextDim;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
    if (look == Look::Hover) {
        p.fillPath(path, danger ? kDanger : QColor(0x34, 0x37, 0x3e));
        iconColour = Qt::white;
    } else if (look == Look::Pressed) {
        p.fillPath(path, danger ? kDanger.darker(130) : QColor(0x17, 0x18, 0x1b));
        // On the red plate the icon stays white, as the accent colour would be hard to tell from
        // it.
        iconColour = danger ? Qt::white : kAccent;
    } else if (look == Look::Disabled) {
        iconColour = kTextOff;
    }
    p.restore();
    // The shorter side sets the size, so a close button of 36 by 32 gets the same 14.4 pixel icon
    // as its neighbours of 32 by 32.
    qreal side = std::min(r.width(), r.height()) * 0.45;
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(r).center());
    DrawIcon(p, box, icon, iconColour, 1.6);
}

void DrawToggle(QPainter& p, const QRectF& r, bool on, bool rainbow) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    qreal h = r.height();
    QRectF track = r.adjusted(1, 1, -1, -1);
    QPainterPath path;
    // A radius of half the height turns the track into a capsule.
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    // `rainbow` matters only while the toggle is on. Switched off, both kinds look the same.
    if (on && rainbow) {
        QLinearGradient g(track.topLeft(), track.topRight());
        g.setColorAt(0.0, QColor(255, 40, 40));
        g.setColorAt(0.25, QColor(255, 210, 0));
        g.setColorAt(0.5, QColor(40, 220, 90));
        g.setColorAt(0.75, QColor(30, 140, 255));
        g.setColorAt(1.0, QColor(200, 60, 255));
        p.fillPath(path, g);
    } else if (on) {
        p.fillPath(path, kAccent);
    } else {
        p.fillPath(path, QColor(0x2b, 0x2e, 0x34));
        p.setPen(QPen(QColor(0x44, 0x48, 0x50), 1));
        p.drawPath(path);
    }
    // The track is 2 pixels lower than `r` and the knob 6, which leaves 2 pixels around the knob.
    // In a rectangle of 38 by 20 the track is 36 by 18, the knob is 14 wide, and its centre moves
    // from 9 to 27 across the track.
    qreal knob = h - 6;
    QPointF centre(on ? track.right() - 2 - knob / 2 : track.left() + 2 + knob / 2,
                   track.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the knob's own shape one pixel lower, drawn first so that just its lower rim
    // remains visible.
    p.drawEllipse(centre + QPointF(0, 1), knob / 2, knob / 2);
    p.setBrush(on ? QColor(Qt::white) : QColor(0x8a, 0x90, 0x99));
    p.drawEllipse(centre, knob / 2, knob / 2);
    p.restore();
}

void DrawLamp(QPainter& p, const QRect& r, bool lit, const QString& label) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // QRect::center is a whole pixel, and adding 0.5 aims at the middle of that pixel so the small
    // dot comes out even.
    QPointF dot(r.center().x() + 0.5, r.top() + 7.5);
    if (lit) {
        // The gradient ends at the same radius as the ellipse it fills, so the glow reaches full
        // transparency at the rim and shows no edge.
        QRadialGradient glow(dot, 9);
        glow.setColorAt(0, QColor(255, 130, 0, 150));
        glow.setColorAt(1, QColor(255, 130, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(dot, 9, 9);
        p.setBrush(kAccentLight);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x3d, 0x44));
    }
    // Shared by both states: the brush set above decides whether the dot is lit or dark, and the
    // glow, when there is one, lies beneath it.
    p.drawEllipse(dot, 3.2, 3.2);
    p.restore();
    // The dot ends at about 10.7 below the top, so a label from 13 downwards stays clear of it. In
    // a row of 28 this leaves 15 pixels for text of size 9.
    DrawText(p, QRectF(r.left(), r.top() + 13, r.width(), r.height() - 13), label, 9,
             lit ? kText : kTextDim, QFont::Normal, Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace skingen
