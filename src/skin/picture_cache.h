// Decoded pictures kept between runs. Decoding the skin's large pictures (JPEG) and the icons
// is most of what a window's first painting costs; a picture decoded once is kept, as it was
// decoded, in a file of the user's cache folder ("<cache>/Korvalin  Z713RGB  V2  Keyboard/
// pictures", the cache folder being $XDG_CACHE_HOME or ~/.cache), and later runs map that file
// instead of decoding the picture again: its pages are shared with the system's file cache
// and read only as they are painted.
//
// A kept picture is taken only for the picture file as it was: the same path, size,
// modification time, inode and device. A cache file that is damaged, of another user or of
// another version is passed over (and replaced when the picture is decoded again).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace qelvar {

// The picture decoded from `file` in an earlier run, mapped from its cache file; null when
// none is kept for the file as it is now.
QImage KeptPicture(const QString& file);
// Its size, from the cache file's header alone; invalid when none is kept.
QSize KeptPictureSize(const QString& file);

// Whether a picture of `size` decoded from `file` would be kept: large enough to gain from it,
// and of a file not changed a moment ago (a change within the file system's clock step could
// otherwise go unseen).
bool WorthKeeping(const QString& file, const QSize& size);
// Keeps `picture`, decoded from `file`, for later runs, when it is worth keeping and of one of
// Qt's 32-bit formats. A failure to write is not an error: the picture is decoded next time.
void KeepPicture(const QString& file, const QImage& picture);

// The folder the cache files are in.
std::string PictureCacheFolder();

} // namespace qelvar
