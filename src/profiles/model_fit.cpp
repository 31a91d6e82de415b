/*
 * Finds the assignments for which a target keyboard has no key, and can reset them. SlotsHeld
 * turns the factory map into one flag per slot, KeysNotHeld lists the non-default assignments
 * whose flag is unset, and LeaveAtDefault and UnheldKeysText work from that list.
 */
#include "profiles/model_fit.h"

#include "model/key_conversions.h"
#include "model/key_description.h"
#include "model/key_map.h"
#include "profiles/assignment_text.h"
#include "profiles/profile_file.h"

namespace qelvar {
namespace {

// Slots the keyboard's key maps can carry: the keys with a key index and the extra keys of
// the first label set, which is what the factory map's extra-key entries denote.
constexpr size_t kWritableSlots = kExtraKeySlotFirst + kExtraKeySlots;

std::vector<bool> SlotsHeld(const uint8_t* factory, size_t keyCount) {
    std::vector<bool> held(kKeyTableSlots, false);
    for (size_t i = 0; i < keyCount; ++i) {
        // Three bytes per matrix position, so the map must hold keyCount * 3 bytes; position 5
        // starts at byte 15.
        const uint8_t* e = factory + i * 3;
        const uint16_t code = KeyCodeFromKeyMapEntry({e[0], e[1], e[2]});
        if (code == 0)
            continue;
        const size_t slot = KeyCodeToIndex(code);
        if (slot < held.size())
            held[slot] = true;
    }
    return held;
}

} // namespace

std::vector<UnheldKey> KeysNotHeld(const ProfileImage& image, const uint8_t* factoryKeyMap,
                                   size_t keyCount) {
    const std::vector<bool> held = SlotsHeld(factoryKeyMap, keyCount);
    std::vector<UnheldKey> out;
    for (size_t p = 0; p < kProfileCountInFile; ++p)
        for (size_t s = 0; s < kWritableSlots; ++s)
            if (image.Slot(p, s).type != ASSIGN_DEFAULT && !held[s])
                out.push_back({p, s, SlotName(s), AssignmentText(image, p, s)});
    return out;
}

void LeaveAtDefault(ProfileImage& image, const std::vector<UnheldKey>& keys) {
    for (const UnheldKey& k : keys) {
        KeyAssignment& a = image.Slot(k.profile, k.slot);
        a.type = ASSIGN_DEFAULT;
        a.value = 0;
        // The text is kept apart from the assignment, so it has to be cleared as well.
        image.texts[k.profile * kKeyTableSlots + k.slot].clear();
    }
}

std::string UnheldKeysText(const std::vector<UnheldKey>& keys) {
    // Each entry starts with a line break, so the list can follow a sentence directly; no keys
    // give an empty string.
    std::string text;
    for (const UnheldKey& k : keys)
        text += "\n  profile " + std::to_string(k.profile + 1) + ", " + k.key + ": " + k.function;
    return text;
}

} // namespace qelvar
