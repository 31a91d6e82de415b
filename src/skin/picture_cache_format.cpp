/*
 * Converts between a CachedPictureLayout and the bytes at the start of a cache file, and asks the
 * file system for the identity stored there. The encoder chooses where the pixels begin and puts
 * each field at its named offset; the parser reads the same offsets and returns a layout only when
 * the fields agree with each other and with the file's length. Whether the stored identity still
 * matches the picture file is for the caller to compare.
 */
#include "skin/picture_cache_format.h"

#include "platform/byte_order.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace qelvar {
namespace {

// Has no closing zero, so it is copied and compared by its size, not as a string.
constexpr char kMagic[8] = {'Q', 'L', 'V', 'P', 'I', 'C', '\r', '\n'};

// Field offsets within the header.
constexpr size_t kVersionAt = 8;
constexpr size_t kWidthAt = 12;
constexpr size_t kHeightAt = 16;
constexpr size_t kFormatAt = 20;
constexpr size_t kSourceBytesAt = 24;
constexpr size_t kModifiedAt = 32;
constexpr size_t kInodeAt = 40;
constexpr size_t kDeviceAt = 48;
constexpr size_t kPathBytesAt = 56;
constexpr size_t kPixelOffsetAt = 60;
// The last field must end where the path begins; a field added to the header has to move both.
static_assert(kPixelOffsetAt + 4 == kCachedPictureHeaderBytes);
static_assert(sizeof kMagic == kVersionAt);

bool KnownFormat(uint32_t value) {
    return value >= uint32_t(CachedPixelFormat::kRgb32) &&
           value <= uint32_t(CachedPixelFormat::kArgb32Premultiplied);
}

// The upper limit also bounds later arithmetic: sides fit an int, and the pixels take at most
// 16384 * 16384 * 4 bytes, 1 GiB.
bool SoundSize(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kCachedPictureMaxSide &&
           height <= kCachedPictureMaxSide;
}

} // namespace

std::optional<PictureFileIdentity> IdentifyPictureFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link is described by its target's size, time and inode, while the
    // path stays the link's own.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    PictureFileIdentity id;
    id.path = path;
    id.bytes = uint64_t(st.st_size);
    id.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.inode = uint64_t(st.st_ino);
    id.device = uint64_t(st.st_dev);
    return id;
}

std::optional<std::vector<uint8_t>> EncodeCachedPictureHead(CachedPictureLayout& layout) {
    if (!SoundSize(layout.width, layout.height) || layout.source.path.empty() ||
        layout.source.path.size() > kCachedPicturePathMax)
        return std::nullopt;
    const size_t pathBytes = layout.source.path.size();
    const size_t unpadded = kCachedPictureHeaderBytes + pathBytes;
    // Rounds up to the next multiple of 64: a path of 30 bytes gives 94, and (94 + 63) / 64 * 64 =
    // 128. A path of 64 bytes ends at 128 already and gets no padding.
    layout.pixelOffset = uint32_t((unpadded + kCachedPicturePixelAlignment - 1) /
                                  kCachedPicturePixelAlignment * kCachedPicturePixelAlignment);
    // Filled with zeros, which remain as the padding between path and pixels.
    std::vector<uint8_t> head(layout.pixelOffset, 0);
    std::memcpy(head.data(), kMagic, sizeof kMagic);
    PutU32(&head[kVersionAt], kCachedPictureVersion);
    PutU32(&head[kWidthAt], layout.width);
    PutU32(&head[kHeightAt], layout.height);
    PutU32(&head[kFormatAt], uint32_t(layout.format));
    PutU64(&head[kSourceBytesAt], layout.source.bytes);
    PutU64(&head[kModifiedAt], uint64_t(layout.source.modifiedNs));
    PutU64(&head[kInodeAt], layout.source.inode);
    PutU64(&head[kDeviceAt], layout.source.device);
    PutU32(&head[kPathBytesAt], uint32_t(pathBytes));
    PutU32(&head[kPixelOffsetAt], layout.pixelOffset);
    std::memcpy(&head[kCachedPictureHeaderBytes], layout.source.path.data(), pathBytes);
    return head;
}

std::optional<CachedPictureLayout> ParseCachedPicture(const uint8_t* data, size_t size) {
    return ParseCachedPictureHead(data, size, size);
}

std::optional<CachedPictureLayout> ParseCachedPictureHead(const uint8_t* data, size_t headBytes,
                                                          uint64_t fileBytes) {
    // The length is tested before any byte is read; every fixed field below lies within these
    // first 64 bytes.
    if (!data || headBytes < kCachedPictureHeaderBytes || headBytes > fileBytes ||
        std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (GetU32(data + kVersionAt) != kCachedPictureVersion)
        return std::nullopt;
    CachedPictureLayout layout;
    layout.width = GetU32(data + kWidthAt);
    layout.height = GetU32(data + kHeightAt);
    const uint32_t format = GetU32(data + kFormatAt);
    const uint32_t pathBytes = GetU32(data + kPathBytesAt);
    layout.pixelOffset = GetU32(data + kPixelOffsetAt);
    // The path must end before the pixels and within the bytes at hand, or the assign below would
    // read past them. The length must match exactly: 100 x 50 pixels at offset 128 need 128 + 400
    // * 50 = 20128 bytes, and a file one byte shorter is refused, so a mapped image cannot reach
    // beyond the file's end.
    if (!SoundSize(layout.width, layout.height) || !KnownFormat(format) || pathBytes == 0 ||
        pathBytes > kCachedPicturePathMax ||
        layout.pixelOffset < kCachedPictureHeaderBytes + pathBytes ||
        layout.pixelOffset % kCachedPicturePixelAlignment != 0 ||
        headBytes < kCachedPictureHeaderBytes + pathBytes || layout.FileBytes() != fileBytes)
        return std::nullopt;
    layout.format = CachedPixelFormat(format);
    layout.source.bytes = GetU64(data + kSourceBytesAt);
    layout.source.modifiedNs = int64_t(GetU64(data + kModifiedAt));
    layout.source.inode = GetU64(data + kInodeAt);
    layout.source.device = GetU64(data + kDeviceAt);
    layout.source.path.assign(reinterpret_cast<const char*>(data + kCachedPictureHeaderBytes),
                              pathBytes);
    return layout;
}

// Two paths with the same hash would share one cache file; the stored path then matches only one
// of them, and the other is decoded again.
std::string CachedPictureName(const std::string& path) {
    // FNV-1a, 64 bits: a short, stable name; the header names the path itself.
    uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned, so that bytes above 127 in a UTF-8 path are not sign-extended into the upper bits
    // of the hash.
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char name[32];
    // Sixteen digits, four characters of suffix and the closing zero make 21 bytes, within the 32
    // of the buffer.
    std::snprintf(name, sizeof name, "%016llx.pic", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace qelvar
