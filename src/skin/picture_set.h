// PictureSet: one whole-window skin picture rendered once into an off-screen surface, shared by
// every button of a dialog. Buttons copy their face out of it at their own position.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace qelvar {

// What a set shows when its picture cannot be read.
inline const QColor kMissingPictureColour{0x20, 0x22, 0x26};

// A skin picture at a dialog's scale: smoothly scaled, the same picture at scale 1.
QImage ScaledPicture(const QImage& picture, double scale);

class PictureSet {
public:
    PictureSet() = default;

    // Builds the set from a picture file for a window whose client area is `clientSize`:
    // the surface is the client area enlarged by 100 pixels in width and in height, and the
    // picture is drawn unscaled from its top-left corner, clipped to a square whose side is
    // the surface width. A file that cannot be read or decoded gives a surface of one colour;
    // the result then reports false and the error is written to stderr. A dialog laid out at
    // another scale than 1 passes it: the picture is scaled smoothly before it is drawn (the
    // client size is the scaled one already).
    bool Load(const QString& file, const QSize& clientSize, double scale = 1.0);

    // The same from a picture already in memory.
    void Build(const QImage& picture, const QSize& clientSize, double scale = 1.0);

    const QPixmap& Surface() const { return surface_; }
    bool HasPicture() const { return hasPicture_; }
    bool IsNull() const { return surface_.isNull(); }

private:
    QPixmap surface_;
    bool hasPicture_ = false;
};

} // namespace qelvar
