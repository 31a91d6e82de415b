// A window of the skin as the generator builds it: its size and shape, its background, and the
// controls placed on it, each with its layout key, its rectangle and how it is drawn. The
// pictures and the layout file of the window are both produced from one scene, so the
// positions the program reads always match what the pictures show.
//
// An image button placed at (x, y) shows its pictures from (x - 1, y - 1). The pictures the
// buttons copy their faces from are therefore drawn with the whole scene one pixel up and to
// the left; the window's background, which the dialog paints as it is, is drawn in place.
#pragma once

#include "paint_kit.h"

#include "skin/skin_layout_keys.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace skingen {

using PaintFn = std::function<void(QPainter&, const QRect&, Look)>;

// The whole-window pictures a control appears in, by index.
enum PictureIndex { kNormalPicture = 0, kOverPicture = 1, kDownPicture = 2, kDisablePicture = 3 };

// Where a whole-window picture is drawn: in place (the dialog's background) or one pixel up and
// to the left (the pictures image buttons copy their faces from).
enum class Origin { Background, ButtonPicture };

struct Element {
    std::string key;
    QRect rect;
    // How the control is drawn; empty for controls the program draws itself.
    PaintFn paint;
    // The look in the normal, over, down and disable pictures.
    std::array<Look, 4> looks{Look::Normal, Look::Hover, Look::Pressed, Look::Selected};
    // A key of the keyboard picture (drawn unlit and lit in the two selection pictures).
    bool isKey = false;
    // Drawn in the window's background too; off for a control the window may hide.
    bool inBackground = true;
};

class Scene {
public:
    Scene(QSize size, int cornerRadius);

    QSize Size() const { return size_; }
    int CornerRadius() const { return radius_; }

    void SetBackground(std::function<void(QPainter&)> background);
    // A control with a picture of its own in the skin's pictures.
    Element& Add(Element element);
    // A control the program draws (label, list, edit field...): only its position is written.
    void Place(const std::string& key, const QRect& rect);
    QRect RectOf(const std::string& key) const;
    const std::vector<Element>& Elements() const { return elements_; }

    // The background with every control drawn in the look `lookOf` gives it, `ratio` times
    // the window's size (the drawing is the same, with that many pixels per pixel).
    QImage Render(const std::function<Look(const Element&)>& lookOf, Origin origin,
                  qreal ratio = 1) const;
    // A button picture with every control in its look of that picture.
    QImage RenderPicture(PictureIndex index, qreal ratio = 1) const;
    // The dialog's background: every control in its look of the normal picture.
    QImage RenderBackground(qreal ratio = 1) const;
    // The window's outline: black inside, white outside.
    QImage Mask() const;

    // Every placed key with its rectangle.
    const std::vector<std::pair<std::string, QRect>>& Placements() const { return placements_; }

private:
    QSize size_;
    int radius_;
    std::function<void(QPainter&)> background_;
    std::vector<Element> elements_;
    std::vector<std::pair<std::string, QRect>> placements_;
};

// Writes a layout file: section SCREEN with `screen`, then section BUTTONINFO with every key of
// the dialog's table in table order. Fails (and says why in `errors`) when the scene misses a
// key of the table, places a key the table does not have, places a control outside itself, or
// gives a control placed by position only a slot of another size than the one the dialogs give
// such controls (kPositionOnlyControlSize).
bool WriteLayoutFile(const QString& path,
                     const std::vector<std::pair<std::string, std::string>>& screen,
                     const Scene& scene, const qelvar::DialogLayout& table, QStringList& errors);

// Saves a picture in the format its name asks for (JPEG at high quality, or BMP).
bool SavePicture(const QImage& picture, const QString& path, QStringList& errors);

// A picture drawn with `ratio` pixels per pixel of its size.
using DrawnPicture = std::function<QImage(qreal ratio)>;
// Saves a picture as drawn and, under the skin's double-density name, drawn at twice the size.
bool SavePictures(const DrawnPicture& draw, const QString& path, QStringList& errors);
// An empty picture of `size`, `ratio` pixels per pixel, in one colour; painters on it draw in
// the picture's own size.
QImage BlankPicture(const QSize& size, const QColor& colour, qreal ratio);

} // namespace skingen
