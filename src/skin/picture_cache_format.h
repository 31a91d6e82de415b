// The file a decoded picture is kept in between runs: a fixed header, the path of the picture
// file it was decoded from, and its pixels, four bytes each, row after row. The header names
// the picture file's identity (size, modification time, inode and device), so that a copy of
// a file changed since is never taken for it.
//
//   offset  size  field
//        0     8  magic "QLVPIC\r\n"
//        8     4  version (1)
//       12     4  width in pixels
//       16     4  height in pixels
//       20     4  pixel format (CachedPixelFormat)
//       24     8  the picture file's size in bytes
//       32     8  its modification time, nanoseconds since the epoch
//       40     8  its inode
//       48     8  its device
//       56     4  length of the path that follows the header
//       60     4  offset of the pixels from the start of the file (a multiple of 64)
// All numbers little-endian. The file ends with the last row of pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qelvar {

inline constexpr size_t kCachedPictureHeaderBytes = 64;
inline constexpr uint32_t kCachedPictureVersion = 1;
// Larger pictures are not kept (no skin picture comes near it).
inline constexpr uint32_t kCachedPictureMaxSide = 16384;
inline constexpr uint32_t kCachedPicturePathMax = 4096;
inline constexpr uint32_t kCachedPicturePixelAlignment = 64;

// How the four bytes of a pixel are read: as Qt's 32-bit formats, 0xAARRGGBB in memory order
// of the machine (little-endian here).
enum class CachedPixelFormat : uint32_t {
    kRgb32 = 1,               // 0xffRRGGBB
    kArgb32 = 2,              // straight alpha
    kArgb32Premultiplied = 3, // premultiplied alpha
};

// What a picture file is, by what the file system says of it.
struct PictureFileIdentity {
    std::string path;
    uint64_t bytes = 0;
    int64_t modifiedNs = 0;
    uint64_t inode = 0;
    uint64_t device = 0;

    bool operator==(const PictureFileIdentity&) const = default;
};

struct CachedPictureLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    CachedPixelFormat format = CachedPixelFormat::kRgb32;
    PictureFileIdentity source;
    uint32_t pixelOffset = 0;

    uint64_t RowBytes() const { return uint64_t(width) * 4; }
    uint64_t FileBytes() const { return pixelOffset + RowBytes() * height; }
};

// The identity of the file at `path` (an absolute path), or nothing when it cannot be
// examined or is not a regular file.
std::optional<PictureFileIdentity> IdentifyPictureFile(const std::string& path);

// The header, the path and the padding up to the pixels, for `layout` (whose pixelOffset is
// set to where the pixels then begin). Nothing when the layout cannot be kept (empty, too
// large, too long a path).
std::optional<std::vector<uint8_t>> EncodeCachedPictureHead(CachedPictureLayout& layout);

// The layout of a cache file of `fileBytes` bytes from its first `headBytes` bytes at `head`;
// nothing unless the header and the path are whole and sound and the file is exactly as long
// as the header says.
std::optional<CachedPictureLayout> ParseCachedPictureHead(const uint8_t* head, size_t headBytes,
                                                          uint64_t fileBytes);
// The same for a whole cache file in memory.
std::optional<CachedPictureLayout> ParseCachedPicture(const uint8_t* data, size_t size);

// The name of the cache file of the picture file at `path`, the same for the same path.
std::string CachedPictureName(const std::string& path);

} // namespace qelvar
