// The keyboard's 3-byte key-map entries and the conversions between a profile's KeyTable and
// the key map the keyboard stores. Both work relative to the factory key map: the factory
// entry of a matrix position tells which key sits there.
#pragma once

#include "model/key_assignment.h"
#include "model/macro_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelvar {

struct KeyMapEntry {
    uint8_t kind = 0;
    uint8_t sub = 0;
    uint8_t code = 0;
    bool operator==(const KeyMapEntry&) const = default;
};

enum KeyMapKind : uint8_t {
    KIND_NONE = 0,
    KIND_MOUSE = 1,
    KIND_KEYBOARD = 2,
    KIND_CONSUMER = 3,
    KIND_SYSTEM = 4,
    KIND_MACRO = 5,
    KIND_EXTRA_KEY = 6,
};
constexpr uint8_t kSubMouseButton = 1, kSubMouseWheel = 5;
constexpr uint8_t kSubModifier = 1, kSubKeyUsage = 2;
constexpr uint8_t kSubPlayMacro = 1, kSubStopMacro = 2, kSubFunction = 5;
constexpr uint8_t kSubExtraKey = 0xA2;

// The key a factory entry denotes (0 for none).
uint16_t KeyCodeFromKeyMapEntry(KeyMapEntry e);
// The key of the lowest set bit of a modifier mask (0 for none).
uint16_t ModifierKeyCode(uint8_t mask);
// The modifier bit of a modifier key, 0 for other keys.
uint8_t ModifierBit(uint16_t keyCode);

// Whether the keyboard can send this key as an ASSIGN_KEY target: a modifier, a mouse button
// or wheel direction, or a key with a keyboard usage. Any other value would be changed when
// encoded.
bool KeyboardCanSend(uint32_t keyCode);

// The key map to send: the factory map with every entry whose key has an assignment replaced.
// Macro assignments refer to macros by position in `macros`.
std::vector<uint8_t> EncodeKeyMap(const KeyTable& table, const std::vector<MacroRecord>& macros,
                                  const uint8_t* defaultKeyMap, size_t keyCount, size_t keyMapSize);

// The table a key map read from the keyboard stands for; macro positions become ids p + 1.
// `map` and `defaultKeyMap` hold at least keyCount * 3 bytes.
void DecodeKeyMap(const uint8_t* map, const uint8_t* defaultKeyMap, size_t keyCount,
                  KeyTable& table);

} // namespace qelvar
