// PictureSet: one whole-window skin picture, shared by every button of a dialog, each of which
// shows the part of it under its own rectangle. The picture stands on a surface (the client
// area enlarged by 100 pixels in width and in height), drawn unscaled from its top-left corner
// and clipped to a square whose side is the surface width; the rest of the surface has the
// colour of a missing picture.
//
// On a screen with more than one device pixel per pixel (a device pixel ratio above 1), the
// skin's double-density pictures are shown where the skin has them: the parts then hold that
// many device pixels per pixel, and are painted sharp at the dialog's size.
//
// Only those parts are kept: the file is decoded when a part is first asked for, every part
// announced so far is cut from it at once, and the decoded picture is let go when the event
// loop next runs (parts asked for until then are cut from it as well). Of a picture shown as it
// is, only the rectangle under the parts is read when it is a small share of the picture, or
// each of a few far-apart parts on its own (from the picture kept from an earlier run, or
// decoded: see ReadPictureFile). A dialog thus holds its buttons' rectangles of
// each picture, not whole-window surfaces, and a picture no button shows yet (the hover
// picture before the first hover) is never decoded.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <future>
#include <memory>

namespace qelvar {

// What a set shows when its picture cannot be read.
inline const QColor kMissingPictureColour{0x20, 0x22, 0x26};

// The part of a surface under a rectangle: `pixmap` goes at `at` within the rectangle (the
// rectangle may reach outside the surface, where nothing is drawn).
struct PicturePart {
    QPixmap pixmap;
    QPoint at;
};

// Starts decoding a picture file on a thread of its own, so that it is ready when needed.
std::shared_future<QImage> DecodeAhead(const QString& file);

// A size at a dialog's scale (at least one pixel each way), and a skin picture at that scale:
// smoothly scaled, the same picture at scale 1.
QSize ScaledSize(const QSize& size, double scale);
QImage ScaledPicture(const QImage& picture, double scale);

// How a dialog shows its skin pictures: the scale it is laid out at, and the device pixels
// per pixel of its screen.
struct PictureDensity {
    double scale = 1.0;
    double ratio = 1.0;
    // Whether a picture drawn at twice the size has device pixels to spare for.
    bool WantsDoubleDensity() const { return ratio > 1.0 && scale * ratio > 1.0; }
};

// The file a dialog reads for the skin picture `file`: its double-density picture where the
// density wants one and the skin has it, otherwise `file`.
QString PictureFileFor(const QString& file, const PictureDensity& density);
// A picture read from PictureFileFor(file, density), made ready to be shown at the density:
// a double-density one scaled to scale × ratio of its drawn size and marked with the ratio
// (painted at the drawn size × scale, every device pixel its own); a plain one at the scale
// only, as drawn (the painter enlarges it on a dense screen).
QImage PictureAtDensity(const QImage& read, bool doubleDensity, const PictureDensity& density);
// Paints the part of `picture` under `area` (in the picture's pixels as painted, whatever its
// device pixel ratio) at `target`.
void DrawPictureArea(QPainter& painter, const QRect& target, const QPixmap& picture,
                     const QRect& area);
// Both: the picture for `file` at the density (null when it cannot be read), and its size as
// drawn. A double-density picture that cannot be read gives way to the plain one.
QImage ReadSkinPicture(const QString& file, const PictureDensity& density,
                       QSize* drawnSize = nullptr);

class PictureSet {
public:
    PictureSet();
    ~PictureSet();
    PictureSet(const PictureSet&);
    PictureSet& operator=(const PictureSet&);

    // Names the picture file for a window whose client area is `clientSize`. False, with the
    // error written to stderr, when the file cannot be read as a picture; its parts then have
    // the colour of a missing picture. The file is decoded later, when a part is needed, or
    // taken from `decoding` when it was begun ahead (DecodeAhead). A dialog laid out at another
    // scale than 1 passes it: the picture is scaled smoothly before its parts are cut (the
    // client size is the scaled one already).
    bool Load(const QString& file, const QSize& clientSize, double scale = 1.0,
              std::shared_future<QImage> decoding = {});
    // The same at a density: the file is the one PictureFileFor names (and `decoding`, when
    // given, must be of that file; the plain file is read instead when a double-density one
    // cannot be), and the parts hold the density's device pixels.
    bool Load(const QString& file, const QSize& clientSize, const PictureDensity& density,
              std::shared_future<QImage> decoding = {});

    // The same from a picture already in memory, which the set keeps (at the scale).
    void Build(const QImage& picture, const QSize& clientSize, double scale = 1.0);

    // Announces a rectangle (in surface coordinates) whose part will be asked for, so that it
    // is cut together with the others when the picture is decoded.
    void Announce(const QRect& source) const;
    // The part under `source`, cut on first use.
    PicturePart Part(const QRect& source) const;

    QSize SurfaceSize() const;
    bool HasPicture() const;
    bool IsNull() const;
    // Whether the whole picture is held in memory now (from a decoding until the event loop
    // next runs).
    bool HoldsPicture() const;

private:
    struct Source;
    std::shared_ptr<Source> source_;
};

} // namespace qelvar
