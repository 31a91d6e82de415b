// The text that describes a key button's function (its tooltip): the key's name, and for a key
// that carries an assignment what it does now.
#pragma once

#include "model/key_assignment.h"
#include "model/macro_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

// The media functions a media assignment can hold, by its value: their KeyCodes (whose names
// the lists show).
constexpr uint16_t MediaKeyCodes[18] = {0x16D, 0x122, 0x124, 0x110, 0x119, 0x12E,
                                        0x130, 0x120, 0x132, 0x167, 0x168, 0x16A,
                                        0x169, 0x166, 0x165, 0x16B, 0x121, 0x16C};
constexpr size_t kFunctionKeyCount = 11;

// `extraKey` is the G key's number 1..9, or 0 for an ordinary key with `keyCode`.
std::string KeyDescription(uint16_t keyCode, int extraKey, const KeyAssignment& assignment,
                           const std::vector<MacroRecord>& macros);

// The name of the key that owns slot `slot` of a key table: its key name, "G1".."G9" for the
// extra keys' slots, "slot N" for a slot no key owns.
std::string SlotName(size_t slot);

// The name of a media function (by assignment value) and of a keyboard function (by value
// 0..10, "FUNC_KEY_DESC1".."FUNC_KEY_DESC11"); empty for values outside the lists.
std::string MediaFunctionName(uint32_t value);
std::string FunctionKeyName(uint32_t value);

} // namespace qelvar
