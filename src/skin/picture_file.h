// Reading picture files (skin pictures, icons) by the format their name gives. Qt's readers
// otherwise ask every image plugin in turn whether it reads the format, loading each plugin
// (and the libraries behind it, such as the SVG renderer) on the way, before they fall back to
// the formats built into Qt: a BMP or PNG file would load them all. A file whose content is not
// of the format its name gives is still read, by Qt's detection from the content.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace qelvar {

// The picture in `file`, or only its rectangle `clip` when one is given; null when it cannot
// be read. A picture kept from an earlier run (picture_cache.h) is taken from its cache file;
// one worth keeping is decoded whole and kept; of others only the rectangle is decoded (a
// JPEG decodes only the blocks under it).
QImage ReadPictureFile(const QString& file, const QRect& clip = QRect());

// The size the header of `file` (or of the picture's cache file) gives, without decoding its
// pixels; invalid when the file is not a picture that can be read.
QSize PictureFileSize(const QString& file);

} // namespace qelvar
