#include "skin/picture_file.h"

#include "skin/picture_cache.h"

#include <QFileInfo>
#include <QImageReader>

namespace qelvar {
namespace {

// Runs `use` on a reader of `file` set to the format of its name, and, when that reader cannot
// read the file, on one that detects the format from the content. Nothing is read of a file
// that is not there (a reader would complain of a closed device).
template <typename Use>
auto WithReader(const QString& file, Use use) -> decltype(use(std::declval<QImageReader&>())) {
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    const QByteArray named = info.suffix().toLower().toLatin1();
    if (!named.isEmpty()) {
        QImageReader reader(file, named);
        reader.setAutoDetectImageFormat(false);
        if (reader.canRead())
            return use(reader);
    }
    QImageReader detecting(file);
    return use(detecting);
}

} // namespace

QImage ReadPictureFile(const QString& file, const QRect& clip) {
    if (const QImage kept = KeptPicture(file); !kept.isNull())
        return clip.isValid() ? kept.copy(clip) : kept;
    // A picture worth keeping for the next runs is decoded whole, even for a rectangle of it.
    if (clip.isValid() && !WorthKeeping(file, PictureFileSize(file)))
        return WithReader(file, [&clip](QImageReader& reader) {
            reader.setClipRect(clip); // cut by the reader where its format cannot
            return reader.read();
        });
    const QImage picture = WithReader(file, [](QImageReader& reader) { return reader.read(); });
    KeepPicture(file, picture);
    return clip.isValid() ? picture.copy(clip) : picture;
}

QSize PictureFileSize(const QString& file) {
    if (const QSize kept = KeptPictureSize(file); kept.isValid())
        return kept;
    return WithReader(
        file, [](QImageReader& reader) { return reader.canRead() ? reader.size() : QSize(); });
}

} // namespace qelvar
