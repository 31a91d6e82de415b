/*
 * Converts key assignments and whole key tables to and from their byte form, and resets a table to
 * its defaults. The table functions apply the single-record ones to each slot in turn,
 * kKeyAssignmentSize bytes apart.
 */
#include "model/key_assignment.h"

#include "platform/byte_order.h"

namespace qelvar {

// Writes 16 bytes: two 16-bit fields, then three 32-bit ones. DecodeKeyAssignment must use the
// same offsets.
void EncodeKeyAssignment(const KeyAssignment& a, uint8_t* out) {
    PutU16(out + 0, a.type);
    PutU16(out + 2, a.aux);
    PutU32(out + 4, a.value);
    PutU32(out + 8, a.selected);
    PutU32(out + 12, a.reserved);
}

KeyAssignment DecodeKeyAssignment(const uint8_t* in) {
    KeyAssignment a;
    a.type = GetU16(in + 0);
    a.aux = GetU16(in + 2);
    a.value = GetU32(in + 4);
    a.selected = GetU32(in + 8);
    a.reserved = GetU32(in + 12);
    return a;
}

// The position within a range carries over: slot kExtraKeySlotSecond + 2 gives kExtraKeyAuxSecond
// + 2. Slots outside both ranges give 0.
uint16_t ExtraKeyAux(size_t slot) {
    if (slot >= kExtraKeySlotFirst && slot < kExtraKeySlotFirst + kExtraKeySlots)
        return uint16_t(kExtraKeyAuxFirst + (slot - kExtraKeySlotFirst));
    if (slot >= kExtraKeySlotSecond && slot < kExtraKeySlotSecond + kExtraKeySlots)
        return uint16_t(kExtraKeyAuxSecond + (slot - kExtraKeySlotSecond));
    return 0;
}

void ResetKeyTable(KeyTable& table) {
    for (size_t i = 0; i < kKeyTableSlots; ++i) {
        table.entries[i] = KeyAssignment{};
        // Clearing the entry also wiped aux, so the slot's own value is put back.
        table.entries[i].aux = ExtraKeyAux(i);
    }
}

void EncodeKeyTable(const KeyTable& table, uint8_t* out) {
    for (size_t i = 0; i < kKeyTableSlots; ++i)
        EncodeKeyAssignment(table.entries[i], out + i * kKeyAssignmentSize);
}

void DecodeKeyTable(const uint8_t* in, KeyTable& table) {
    for (size_t i = 0; i < kKeyTableSlots; ++i)
        table.entries[i] = DecodeKeyAssignment(in + i * kKeyAssignmentSize);
}

} // namespace qelvar
