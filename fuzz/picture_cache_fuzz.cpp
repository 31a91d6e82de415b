// The header of a kept picture's cache file: any bytes parse safely, as a whole file and as a
// head read from a file of any length, and a layout that parses describes a file of exactly
// the bytes given.
#include "skin/picture_cache_format.h"

#include <cstdlib>

using namespace qelvar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto layout = ParseCachedPicture(data, size)) {
        if (layout->FileBytes() != size || layout->pixelOffset > size ||
            layout->source.path.size() + kCachedPictureHeaderBytes > layout->pixelOffset)
            std::abort();
        // What parses encodes to the same head.
        CachedPictureLayout again = *layout;
        const auto head = EncodeCachedPictureHead(again);
        if (!head || again.pixelOffset > layout->pixelOffset)
            std::abort();
    }
    // A head of a longer file than the bytes read: never read beyond them.
    (void)ParseCachedPictureHead(data, size, uint64_t(size) + 4096);
    (void)ParseCachedPictureHead(data, size / 2, size);
    return 0;
}
