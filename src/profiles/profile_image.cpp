/*
 * Measures and clears profile images, owns the two shared ones with their locks, and looks up
 * macros in the profile image under the configuration lock.
 */
#include "profiles/profile_image.h"

namespace qelvar {

// Counts two bytes per UTF-16 unit plus a two-byte terminator, so "ab" takes (2 + 1) * 2 = 6
// bytes; a text whose entry has another type is not counted.
size_t ProfileImage::TotalTextBytes() const {
    size_t total = 0;
    for (size_t i = 0; i < kStringSlotCount; ++i) {
        uint16_t type = Slot(i / kKeyTableSlots, i % kKeyTableSlots).type;
        if (type == ASSIGN_PROGRAM || type == ASSIGN_TEXT)
            total += (texts[i].size() + 1) * 2;
    }
    return total;
}

void ProfileImage::MakeEmpty(uint8_t flagByte) {
    flag = flagByte;
    for (auto& t : tables)
        t = KeyTable{};
    ResetKeyTable(tables[0]);
    macros.clear();
    for (auto& t : texts)
        t.clear();
    textArea.clear();
}

ProfileImage& TheProfileImage() {
    static ProfileImage image;
    return image;
}

ProfileImage& TheTransferImage() {
    static ProfileImage image;
    return image;
}

std::recursive_mutex& ConfigurationLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& TransferLock() {
    static std::recursive_mutex lock;
    return lock;
}

// The lock ends with the call, so a caller that goes on to use the position must hold the
// configuration lock across both steps.
int FindMacroPosition(uint32_t id) {
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    return MacroPosition(TheProfileImage().macros, id);
}

uint16_t MacroIdAt(int position) {
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    const auto& macros = TheProfileImage().macros;
    if (position < 0 || size_t(position) >= macros.size())
        return 0;
    return macros[size_t(position)].id;
}

} // namespace qelvar
