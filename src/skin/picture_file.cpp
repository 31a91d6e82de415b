#include "skin/picture_file.h"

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
    return WithReader(file, [&clip](QImageReader& reader) {
        if (clip.isValid())
            reader.setClipRect(clip); // cut by the reader where its format cannot
        return reader.read();
    });
}

QSize PictureFileSize(const QString& file) {
    return WithReader(
        file, [](QImageReader& reader) { return reader.canRead() ? reader.size() : QSize(); });
}

} // namespace qelvar
