// PictureSet: one whole-window skin picture, shared by every button of a dialog, each of which
// shows the part of it under its own rectangle. The picture stands on a surface (the client
// area enlarged by 100 pixels in width and in height), drawn unscaled from its top-left corner
// and clipped to a square whose side is the surface width; the rest of the surface has the
// colour of a missing picture.
//
// Only those parts are kept: the file is decoded when a part is first asked for, every part
// announced so far is cut from it at once, and the decoded picture is let go. A dialog thus
// holds its buttons' rectangles of each picture, not whole-window surfaces, and a picture no
// button shows yet (the hover picture before the first hover) is never decoded.
#pragma once

#include <QColor>
#include <QImage>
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
    // Whether the whole picture is held in memory now (between a decoding and the cutting).
    bool HoldsPicture() const;

private:
    struct Source;
    std::shared_ptr<Source> source_;
};

} // namespace qelvar
