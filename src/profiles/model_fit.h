// Whether a configuration fits the keyboard it is written to. A profile file keeps each key's
// function by the key's identity (its slot), not by its place in the keyboard's matrix, so a
// file made on one model lands on the same keys of the other; only keys the target keyboard
// does not have cannot be held. They are found from the target's factory key map, which names
// the key at each matrix position.
#pragma once

#include "profiles/profile_image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

// An assignment of a profile whose key the keyboard does not have.
struct UnheldKey {
    size_t profile = 0; // 0..2
    size_t slot = 0;
    std::string key;      // the key's name
    std::string function; // what the file gives it (AssignmentText)
};

// The assignments (other than the default) of profiles 0..2 whose key no matrix position of
// the factory map holds. Slots no keyboard writes (those of the extra keys' second label set)
// do not count.
std::vector<UnheldKey> KeysNotHeld(const ProfileImage& image, const uint8_t* factoryKeyMap,
                                   size_t keyCount);

// Those assignments back to the default, as the keyboard will have them.
void LeaveAtDefault(ProfileImage& image, const std::vector<UnheldKey>& keys);

// The list for the user: one line per key, "profile 1, Mute: media Play/Pause".
std::string UnheldKeysText(const std::vector<UnheldKey>& keys);

} // namespace qelvar
