// The profile file reader and validator: any bytes are decoded without reading outside them,
// and a file that decodes is written back to the same content.
#include "profiles/profile_file.h"
#include "profiles/profile_values.h"

#include <cstdlib>

using namespace qelvar;

namespace {

// What a profile file means, without the stored offsets of its texts (they are recomputed
// when the file is written).
bool SameContent(const ProfileImage& a, const ProfileImage& b) {
    if (a.macros != b.macros || a.texts != b.texts)
        return false;
    for (size_t t = 0; t < kKeyTableCount; ++t)
        for (size_t s = 0; s < kKeyTableSlots; ++s) {
            KeyAssignment x = a.Slot(t, s), y = b.Slot(t, s);
            if (x.type == ASSIGN_PROGRAM || x.type == ASSIGN_TEXT)
                x.value = y.value = 0;
            if (!(x == y))
                return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileImage image;
    std::string why;
    if (!DecodeProfileFile(data, size, image, &why))
        return 0;
    (void)FirstValueOutOfRange(image);
    std::vector<uint8_t> written = EncodeProfileFile(image);
    ProfileImage again;
    if (!DecodeProfileFile(written.data(), written.size(), again, &why) ||
        !SameContent(image, again))
        std::abort();
    return 0;
}
