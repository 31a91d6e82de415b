/*
 * Draws the lighting panel's controls and the frames of the busy animation, and saves them under
 * the file names the program loads. WriteLightingPictures wraps each drawing function in a
 * callback that takes a pixel ratio and hands it to SavePictures with a name. The drawing
 * functions work in the fixed logical size of their picture and pass the ratio only to
 * BlankPicture, so their coordinates do not depend on it. The background colour is baked into each
 * picture and has to match the surface it is shown on.
 */
#include "lighting_pictures.h"

#include "paint_kit.h"
#include "skin_scene.h"

#include "skin/skin_pictures.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace skingen {
namespace {

using namespace colours;

// A small square choice button: plain when not chosen, accent when chosen.
QImage ChoicePicture(const QColor& panel, Icon icon, bool chosen, qreal ratio) {
    const QRect area(QPoint(), kChoicePictureSize);
    QImage image = BlankPicture(kChoicePictureSize, panel, ratio);
    QPainter p(&image);
    DrawButton(p, area, chosen ? Look::Selected : Look::Normal, 6);
    QRectF box(0, 0, 16, 16);
    box.moveCenter(QRectF(area).center());
    DrawIcon(p, box, icon, chosen ? kAccentLight : QColor(0xc9, 0xcd, 0xd3), 1.8);
    return image;
}

// The two flags are independent, which gives the four switch files written first in
// WriteLightingPictures.
QImage SwitchPicture(const QColor& panel, bool on, bool rainbow, qreal ratio) {
    const QRect area(QPoint(), kSwitchPictureSize);
    QImage image = BlankPicture(kSwitchPictureSize, panel, ratio);
    QPainter p(&image);
    DrawToggle(p, QRectF(area).adjusted(2, 2, -2, -2), on, rainbow);
    return image;
}

QImage PresetColourPicture(const QColor& panel, const QColor& colour, bool chosen, qreal ratio) {
    const QRect area(QPoint(), kPresetColourSize);
    QImage image = BlankPicture(kPresetColourSize, panel, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPointF c = QRectF(area).center();
    // The ring's 2 pixel pen covers radius 10.5 to 12.5. The disc shrinks from 10 to 8.5, or 9
    // with its outline, so 1.5 pixels of panel colour stay visible between the two.
    if (chosen) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 11.5, 11.5);
    }
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(c, chosen ? 8.5 : 10, chosen ? 8.5 : 10);
    if (chosen) {
        QRectF box(0, 0, 10, 10);
        box.moveCenter(c);
        // Lightness is the mean of the largest and smallest channel, from 0 to 255: a pale 255,
        // 200, 200 scores about 227 and gets the dark mark.
        DrawIcon(p, box, Icon::Check,
                 colour.lightness() > 150 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white), 1.8);
    }
    return image;
}

// A slider picture with the knob at step `step` of `steps` (0 .. steps - 1). The knob of
// step v sits where a press selects v.
QImage SliderPicture(const QColor& panel, int step, int steps, qreal ratio) {
    const QRect area(QPoint(), kSliderPictureSize);
    QImage image = BlankPicture(kSliderPictureSize, panel, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The margin of 10 leaves room at both ends for the knob, which reaches 7.5 pixels from its
    // centre with its outline.
    const qreal left = 10, right = area.width() - 10, mid = area.height() / 2.0;
    // The first step sits on the left end and the last on the right; step 3 of 6 lies at 3/5 of
    // the track. At least two steps are needed, since the divisor is one less than their number.
    const qreal knobX = left + (right - left) * step / qreal(steps - 1);
    QRectF track(left, mid - 2, right - left, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x33, 0x3a));
    p.drawRoundedRect(track, 2, 2);
    // The gradient spans the whole track, not the filled part, so a given spot has the same colour
    // at every step and low steps show only the dark end.
    QLinearGradient fill(track.topLeft(), track.topRight());
    fill.setColorAt(0, QColor(0xb3, 0x4d, 0x00));
    fill.setColorAt(1, kAccentLight);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(left, mid - 2, knobX - left, 4), 2, 2);
    for (int i = 0; i < steps; ++i) {
        qreal x = left + (right - left) * i / qreal(steps - 1);
        // The mark of the current step is computed by the same expression as the knob, so it
        // compares equal and counts as reached.
        p.setBrush(x <= knobX ? kAccentLight : QColor(0x4a, 0x4f, 0x58));
        p.drawEllipse(QPointF(x, mid), 1.6, 1.6);
    }
    // The shadow lies one pixel lower and must be painted before the knob, which would otherwise
    // be darkened by it.
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(QPointF(knobX, mid + 1), 7.5, 7.5);
    p.setBrush(Qt::white);
    p.setPen(QPen(kAccent, 2));
    p.drawEllipse(QPointF(knobX, mid), 6.5, 6.5);
    return image;
}

// Frame n (1..10) of the busy animation: a light segment running along a track.
QImage ProgressPicture(const QColor& background, int n, qreal ratio) {
    const QRect area(QPoint(), kProgressPictureSize);
    QImage image = BlankPicture(kProgressPictureSize, background, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRectF track = QRectF(area).adjusted(1, 3, -1, -3);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    p.fillPath(path, QColor(0x26, 0x29, 0x2e));
    // Without the clip the segment would spill over the track's rounded ends and beyond them.
    p.setClipPath(path);
    const qreal segment = track.width() * 0.3;
    // On a track of 100 from x 0 the segment is 30 wide and starts at -30 in frame 1, about 13 in
    // frame 4 and 100 in frame 10. It is thus out of sight in the first and last frames, and the
    // animation can repeat without a jump. The divisor 9 ties this to ten frames.
    const qreal x = track.left() - segment + (track.width() + segment) * (n - 1) / 9.0;
    // The gradient moves with the segment: transparent at its tail, brightest at its leading right
    // edge.
    QLinearGradient g(QPointF(x, 0), QPointF(x + segment, 0));
    g.setColorAt(0, QColor(255, 130, 0, 0));
    g.setColorAt(0.6, kAccent);
    g.setColorAt(1, kAccentLight);
    p.fillRect(QRectF(x, track.top(), segment, track.height()), g);
    return image;
}

QImage ColourPresetPicture(const QColor& panel, const QColor& colour, qreal ratio) {
    const QRect area(QPoint(), kColourPresetSize);
    QImage image = BlankPicture(kColourPresetSize, panel, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // With an inset of 1.5 the one pixel outline covers whole pixels at ratio 1 and stays sharp.
    QRectF box = QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(QColor(0x0f, 0x10, 0x12), 1));
    p.setBrush(colour);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(box.left() + 3, box.top() + 1.5), QPointF(box.right() - 3, box.top() + 1.5));
    return image;
}

} // namespace

QColor ColourPreset(int n) {
    static const QColor presets[8] = {{235, 99, 30}, {255, 0, 0},   {0, 126, 255}, {90, 255, 0},
                                      {234, 255, 0}, {255, 192, 0}, {255, 0, 180}, {174, 0, 255}};
    // Numbers start at 1 and are clamped: 0 gives the first colour, 9 the eighth. Adding a colour
    // means raising the array size and the limit together.
    return presets[std::clamp(n, 1, 8) - 1];
}

bool WriteLightingPictures(const QString& folder, const QColor& panel,
                           const QColor& progressBackground, QStringList& errors) {
    QDir dir(folder);
    bool ok = true;
    auto save = [&](const DrawnPicture& draw, const std::string& name) {
        // Saving comes before "&& ok" so that each picture is still attempted after a failure; the
        // result is false if one of them failed.
        ok = SavePictures(draw, dir.filePath(QString::fromStdString(name)), errors) && ok;
    };
    save([&](qreal ratio) { return SwitchPicture(panel, false, false, ratio); }, "dengup.bmp");
    save([&](qreal ratio) { return SwitchPicture(panel, true, false, ratio); }, "dengdown.bmp");
    save([&](qreal ratio) { return SwitchPicture(panel, false, true, ratio); }, "sjsup.bmp");
    save([&](qreal ratio) { return SwitchPicture(panel, true, true, ratio); }, "sjsdown.bmp");

    struct Choice {
        Icon icon;
        const char* plain;
        const char* chosen;
    };
    const Choice choices[] = {
        {Icon::ArrowLeft, "leftup.bmp", "leftdown.bmp"},
        {Icon::ArrowRight, "rightup.bmp", "rightdown.bmp"},
        {Icon::ArrowUp, "upup.bmp", "updown.bmp"},
        {Icon::ArrowDown, "downup.bmp", "downdown.bmp"},
        {Icon::Converge, "julong.bmp", "julongdown.bmp"},
        {Icon::Spread, "kuosan.bmp", "kuosandown.bmp"},
        {Icon::Brush, "user1up.bmp", "user1down.bmp"},
        {Icon::Bucket, "user2up.bmp", "user2down.bmp"},
    };
    for (const auto& c : choices) {
        save([&](qreal ratio) { return ChoicePicture(panel, c.icon, false, ratio); }, c.plain);
        save([&](qreal ratio) { return ChoicePicture(panel, c.icon, true, ratio); }, c.chosen);
    }

    struct Preset {
        QColor colour;
        const char* plain;
        const char* chosen;
    };
    const Preset presets[] = {
        {QColor(240, 40, 40), "hong.bmp", "hongok.bmp"},
        {QColor(255, 210, 0), "huang.bmp", "huangok.bmp"},
        {QColor(40, 215, 80), "lv.bmp", "lvok.bmp"},
        {QColor(30, 120, 255), "lan.bmp", "lanok.bmp"},
    };
    for (const auto& preset : presets) {
        save([&](qreal ratio) { return PresetColourPicture(panel, preset.colour, false, ratio); },
             preset.plain);
        save([&](qreal ratio) { return PresetColourPicture(panel, preset.colour, true, ratio); },
             preset.chosen);
    }

    // Levels 0..5 serve the brightness slider, 6..11 the speed slider (both six steps); the
    // levels 12..25 are a fourteen-step scale.
    for (int n = 0; n < qelvar::kLevelPictureCount; ++n) {
        // Level 7 becomes step 1 of 6, level 12 step 0 of 14 and level 25 step 13, the right end.
        // A level above 25 would put the knob past the track.
        const int step = n < 6 ? n : n < 12 ? n - 6 : n - 12;
        const int steps = n < 12 ? 6 : 14;
        save([&](qreal ratio) { return SliderPicture(panel, step, steps, ratio); },
             qelvar::LevelPicture(n));
    }
    // Frames and colour presets are numbered from 1, levels from 0. The qelvar functions of the
    // same names return the file name, the unqualified ones the image.
    for (int n = 1; n <= qelvar::kProgressPictureCount; ++n)
        save([&](qreal ratio) { return ProgressPicture(progressBackground, n, ratio); },
             qelvar::ProgressPicture(n));
    for (int n = 1; n <= qelvar::kColourPresetCount; ++n)
        save([&](qreal ratio) { return ColourPresetPicture(panel, ColourPreset(n), ratio); },
             qelvar::ColourPresetPicture(n));
    return ok;
}

} // namespace skingen
