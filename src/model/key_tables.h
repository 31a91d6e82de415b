// The constant tables that join the numbers by which a key is known: the main window's button
// id, its `MatrixPosition` in the device key map, the system's key number `KeyCode` (a scan
// code with an extended bit), the row `KeyIndex` of `KeyInfoTable`, the Windows virtual-key
// code, the HID usage it maps to, its position among the assignable keys and the language key
// of its display name. Read-only data; the conversions between them are in key_conversions.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qelvar {

// 0x000..0x07F scan code; 0x100 | scan code for extended keys and the mouse and special rows;
// 0x200..0x208 the nine extra keys G1..G9; 0 no key.
using KeyCode = uint16_t;
// Row of KeyInfoTable (0..255); 256..264 are the extra keys' slots of a key table.
using KeyIndex = uint16_t;

constexpr size_t kKeyInfoRows = 256;
constexpr KeyCode kNoKey = 0;
constexpr KeyCode kFirstExtraKeyCode = 0x200;
constexpr KeyIndex kFirstExtraKeySlot = 256;
constexpr int kExtraKeyCount = 9;

// Assignable index of a row that is not assignable (empty rows).
constexpr uint16_t kNotAssignable = 0xFFFF;
// Bit of the assignable index of special rows (0x8000 | n).
constexpr uint16_t kSpecialAssignable = 0x8000;

// One row of KeyInfoTable. The fields the program does not use (character, category, HID
// usage, second label) are kept so that every row has the table's full layout.
struct KeyInfo {
    uint8_t character;        // character code; not used
    uint8_t vk;               // Windows virtual-key code
    uint16_t assignableIndex; // position among the assignable keys, kNotAssignable, 0x8000 | n
    const char* label;        // English label identifying the row; nullptr for empty rows
    uint8_t category;         // not used
    uint8_t vk2;              // second virtual-key code (number pad keys with Num Lock off)
    uint8_t hidUsage;         // not used
    uint8_t mappingCode;      // HID keyboard usage, 0x81..0x83, 0xF1..0xF5, 0xC0 + n; 0/0xFF none
    const char* label2;       // not used
    const char* languageKey;  // language key of the display name; nullptr when none
};

extern const std::array<KeyInfo, kKeyInfoRows> KeyInfoTable;

// VkTable: 256 rows of 4 bytes by virtual-key code; byte 3 is a KeyIndex (0 = none).
struct VkEntry {
    uint8_t unused[3];
    uint8_t keyIndex;
};
static_assert(sizeof(VkEntry) == 4);
extern const std::array<VkEntry, 256> VkTable;

// The 106 ordinary key buttons of the main window, in the table's row order.
struct KeyButton {
    uint16_t buttonId;
    uint8_t matrixPosition; // entry number in the device key map (0..125)
    KeyCode keyCode;
};
constexpr size_t kKeyButtonCount = 106;
extern const std::array<KeyButton, kKeyButtonCount> KeyButtonTable;

// Consumer usages of the mapping codes 0xC0 + n; entries 18..31 are unused (0).
constexpr size_t kConsumerUsageCount = 18;
constexpr uint8_t kConsumerMappingBase = 0xC0;
extern const std::array<uint16_t, 32> ConsumerUsageTable;

// The 18 consumer usages a media assignment can hold, by its value, with their names.
struct MediaUsage {
    uint16_t usage;
    const char* languageKey;
};
constexpr size_t kMediaUsageCount = 18;
extern const std::array<MediaUsage, kMediaUsageCount> MediaUsageTable;

// Button ids of the extra keys G1..G9 (extra key 1..9); all share one matrix position.
extern const std::array<uint16_t, kExtraKeyCount> ExtraKeyIds;
constexpr uint8_t kExtraKeyMatrixPosition = 125;
constexpr uint16_t kFnButtonId = 1174;
constexpr uint8_t kFnMatrixPosition = 110;

} // namespace qelvar
