// What one key does on the computer side (KeyAssignment) and a profile's table of them
// (KeyTable), with their 16-byte little-endian file form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qelvar {

enum AssignType : uint16_t {
    ASSIGN_DEFAULT = 0,
    ASSIGN_DISABLED = 1,
    ASSIGN_KEY = 2,
    ASSIGN_PROGRAM = 3,
    ASSIGN_MACRO = 4,
    ASSIGN_STOP_MACRO = 5,
    ASSIGN_TEXT = 6,
    ASSIGN_MEDIA = 7,
    ASSIGN_FUNCTION = 8,
};

struct KeyAssignment {
    uint16_t type = ASSIGN_DEFAULT;
    uint16_t aux = 0;
    uint32_t value = 0;
    uint32_t selected = 0;
    uint32_t reserved = 0;

    bool operator==(const KeyAssignment&) const = default;
};

constexpr size_t kKeyAssignmentSize = 16;
void EncodeKeyAssignment(const KeyAssignment& a, uint8_t* out16);
KeyAssignment DecodeKeyAssignment(const uint8_t* in16);

constexpr size_t kKeyTableSlots = 512;
constexpr size_t kKeyTableSize = kKeyTableSlots * kKeyAssignmentSize; // 8192 bytes
static_assert(kKeyTableSize == 8192);

// Slots of the nine extra keys (G1..G9): the first label set and the second.
constexpr size_t kExtraKeySlotFirst = 256;
constexpr size_t kExtraKeySlotSecond = 265;
constexpr size_t kExtraKeySlots = 9;
constexpr uint16_t kExtraKeyAuxFirst = 0x301;
constexpr uint16_t kExtraKeyAuxSecond = 0x1301;

struct KeyTable {
    std::array<KeyAssignment, kKeyTableSlots> entries{};
    bool operator==(const KeyTable&) const = default;
};

// All slots cleared, then the extra keys' fixed aux codes.
void ResetKeyTable(KeyTable& table);
// The extra-key aux code of a slot (0x301.. or 0x1301..), 0 for other slots.
uint16_t ExtraKeyAux(size_t slot);

void EncodeKeyTable(const KeyTable& table, uint8_t* out8192);
void DecodeKeyTable(const uint8_t* in8192, KeyTable& table);

} // namespace qelvar
