/*
 * Writes decoded pictures to cache files and maps them back in. A picture file is first
 * identified; its path gives the cache file's name, and the identity stored in that file must
 * equal the present one before its pixels or size are used. KeepPicture fills a temporary file and
 * renames it over the target, so an image still mapped from the old file keeps its pixels. No
 * state is held between calls: what KeptPicture maps belongs to the QImage it returns.
 */
#include "skin/picture_cache.h"

#include "platform/product.h"
#include "platform/user_folders.h"
#include "skin/picture_cache_format.h"

#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelvar {
namespace {

// Pictures smaller than this decode about as fast as their cache file is mapped.
constexpr qint64 kSmallestKeptPixels = 64 * 64;
// A file changed less than this ago is not kept: a second change within the file system's
// clock step would leave its identity as it was.
constexpr auto kSettledAge = std::chrono::seconds(2);

// The cache files' pixel formats, each one of Qt's 32-bit formats.
constexpr std::pair<CachedPixelFormat, QImage::Format> kFormats[] = {
    {CachedPixelFormat::kRgb32, QImage::Format_RGB32},
    {CachedPixelFormat::kArgb32, QImage::Format_ARGB32},
    {CachedPixelFormat::kArgb32Premultiplied, QImage::Format_ARGB32_Premultiplied},
};

std::optional<QImage::Format> QtFormat(CachedPixelFormat format) {
    for (const auto& [cached, qt] : kFormats)
        if (cached == format)
            return qt;
    return std::nullopt;
}

std::optional<CachedPixelFormat> CachedFormat(QImage::Format format) {
    for (const auto& [cached, qt] : kFormats)
        if (qt == format)
            return cached;
    return std::nullopt;
}

std::optional<PictureFileIdentity> IdentityOf(const QString& file) {
    if (file.isEmpty())
        return std::nullopt;
    // Made absolute so that the stored path and the cache file's name do not depend on the working
    // directory. Links are not resolved: a picture reached by two link names gets two cache files.
    return IdentifyPictureFile(QFileInfo(file).absoluteFilePath().toStdString());
}

std::string CacheFileOf(const PictureFileIdentity& id) {
    return PictureCacheFolder() + "/" + CachedPictureName(id.path);
}

// An open cache file of this user, with its size.
struct OpenCacheFile {
    int fd = -1;
    uint64_t bytes = 0;

    explicit OpenCacheFile(const std::string& path) {
        // With O_NOFOLLOW a symbolic link in the cache file's place fails to open, and fd stays at
        // -1.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        // Checked on the open descriptor rather than on the path, so the answer holds for the very
        // file that is read or mapped later. A refused file is closed, which callers see as fd
        // being -1.
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
            Close();
        else if (fd >= 0)
            bytes = uint64_t(st.st_size);
    }
    ~OpenCacheFile() { Close(); }
    // A copy would close the same descriptor a second time.
    OpenCacheFile(const OpenCacheFile&) = delete;
    OpenCacheFile& operator=(const OpenCacheFile&) = delete;

    void Close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// What munmap needs, held in one object because a QImage hands its cleanup function a single
// pointer.
struct Mapping {
    void* at;
    size_t bytes;
};

// Qt calls this when the last image sharing the mapped pixels goes away.
void Unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->at, mapping->bytes);
    delete mapping;
}

} // namespace

std::string PictureCacheFolder() {
    return CacheHome() + "/" + kProductTitle + "/pictures";
}

QImage KeptPicture(const QString& file) {
    const std::optional<PictureFileIdentity> id = IdentityOf(file);
    if (!id)
        return {};
    // Closes the descriptor on return; the mapping stays valid without it.
    OpenCacheFile cache(CacheFileOf(*id));
    if (cache.fd < 0 || cache.bytes < kCachedPictureHeaderBytes)
        return {};
    // Read as it is mapped: the pages come from the system's file cache as they are painted.
    // Cache files are only ever replaced whole (renamed into place), never written in place.
    void* at = ::mmap(nullptr, size_t(cache.bytes), PROT_READ, MAP_PRIVATE, cache.fd, 0);
    if (at == MAP_FAILED)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(at);
    const std::optional<CachedPictureLayout> layout =
        ParseCachedPicture(bytes, size_t(cache.bytes));
    const std::optional<QImage::Format> format =
        layout ? QtFormat(layout->format) : std::optional<QImage::Format>();
    // No image owns the mapping yet, so it has to be released here by hand.
    if (!layout || !format || !(layout->source == *id)) {
        ::munmap(at, size_t(cache.bytes));
        return {};
    }
    // The pixels are passed as const, so Qt copies them before the image is changed; writing to
    // the PROT_READ pages directly would crash. From here on Unmap releases both the mapping and
    // the Mapping object.
    return QImage(bytes + layout->pixelOffset, int(layout->width), int(layout->height),
                  qsizetype(layout->RowBytes()), *format, Unmap,
                  new Mapping{at, size_t(cache.bytes)});
}

QSize KeptPictureSize(const QString& file) {
    const std::optional<PictureFileIdentity> id = IdentityOf(file);
    if (!id)
        return {};
    OpenCacheFile cache(CacheFileOf(*id));
    if (cache.fd < 0)
        return {};
    // Room for the header and the longest path, 64 + 4096 = 4160 bytes, so one read brings the
    // whole identity. A smaller file just gives fewer bytes, and the parser checks the full length
    // against cache.bytes without seeing the pixels.
    std::vector<uint8_t> head(kCachedPictureHeaderBytes + kCachedPicturePathMax);
    const ssize_t got = ::pread(cache.fd, head.data(), head.size(), 0);
    if (got <= 0)
        return {};
    const std::optional<CachedPictureLayout> layout =
        ParseCachedPictureHead(head.data(), size_t(got), cache.bytes);
    if (!layout || !(layout->source == *id))
        return {};
    return QSize(int(layout->width), int(layout->height));
}

namespace {

// The identity of `file` when a picture of `size` decoded from it is worth keeping.
std::optional<PictureFileIdentity> KeepableIdentity(const QString& file, const QSize& size) {
    // The area counts, not the sides: 128 x 32 = 4096 pixels is enough, 63 x 65 = 4095 is not.
    if (!size.isValid() || qint64(size.width()) * size.height() < kSmallestKeptPixels)
        return std::nullopt;
    std::optional<PictureFileIdentity> id = IdentityOf(file);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A file changed 1.5 seconds ago gives a time half a second ahead of now and is refused. So is
    // one whose modification time lies in the future.
    if (!id || std::chrono::nanoseconds(id->modifiedNs) + kSettledAge > now)
        return std::nullopt;
    return id;
}

} // namespace

bool WorthKeeping(const QString& file, const QSize& size) {
    return KeepableIdentity(file, size).has_value();
}

void KeepPicture(const QString& file, const QImage& picture) {
    const std::optional<CachedPixelFormat> format = CachedFormat(picture.format());
    std::optional<PictureFileIdentity> id =
        picture.isNull() || !format ? std::nullopt : KeepableIdentity(file, picture.size());
    if (!id)
        return;
    CachedPictureLayout layout;
    layout.width = uint32_t(picture.width());
    layout.height = uint32_t(picture.height());
    layout.format = *format;
    layout.source = std::move(*id);
    const std::optional<std::vector<uint8_t>> head = EncodeCachedPictureHead(layout);
    if (!head)
        return;
    const std::string folder = PictureCacheFolder();
    // With an error code nothing is thrown; if the folder cannot be made, mkstemp fails below and
    // the picture is simply not kept.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string target = CacheFileOf(layout.source);
    // Beside the target, since rename cannot cross file systems. mkstemp writes a unique name over
    // the X's, so two processes keeping the same picture do not write into one file.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return;
    auto writeAll = [fd](const void* data, size_t bytes) {
        const auto* p = static_cast<const char*>(data);
        // write may take fewer bytes than it is given, so the rest is offered again until nothing
        // is left or a call fails.
        while (bytes > 0) {
            const ssize_t n = ::write(fd, p, bytes);
            if (n <= 0)
                return false;
            p += n;
            bytes -= size_t(n);
        }
        return true;
    };
    bool ok = writeAll(head->data(), head->size());
    // Exactly width * 4 bytes of each row, the stride KeptPicture later gives to QImage, whatever
    // stride this image has in memory.
    for (int y = 0; ok && y < picture.height(); ++y)
        ok = writeAll(picture.constScanLine(y), size_t(layout.RowBytes()));
    // close comes first in the expression so that it also runs after a failed write; its own
    // failure counts too, as it may report a late write error.
    ok = ::close(fd) == 0 && ok;
    // The new file takes the target's name only when complete. After a failure the temporary file
    // is removed and an earlier cache file stays as it was.
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0)
        ::unlink(temporary.c_str());
}

} // namespace qelvar
