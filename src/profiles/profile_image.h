// The in-memory mirror of the keyboard's whole configuration (ProfileImage): four key tables
// (the keyboard's three profiles and one spare), the macro list shared by the profiles, and the
// texts of program and text assignments. TransferImage is the copy written to the keyboard.
// Each image has its lock; when both are taken the configuration lock comes first.
#pragma once

#include "model/key_assignment.h"
#include "model/macro_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qelvar {

constexpr size_t kKeyTableCount = 4;
constexpr size_t kStringSlotCount = kKeyTableCount * kKeyTableSlots; // 2048
constexpr uint8_t kProfileFlagNormal = 0;

struct ProfileImage {
    uint8_t flag = kProfileFlagNormal; // header byte 30
    std::array<KeyTable, kKeyTableCount> tables{};
    std::vector<MacroRecord> macros;
    // The texts of ASSIGN_PROGRAM / ASSIGN_TEXT entries, slot i for entry i of the four tables
    // laid end to end (empty = no text).
    std::array<std::u16string, kStringSlotCount> texts{};
    // The packed string area, filled when the image is encoded or copied for a transfer.
    std::vector<uint8_t> textArea;

    KeyAssignment& Slot(size_t table, size_t slot) { return tables[table].entries[slot]; }
    const KeyAssignment& Slot(size_t table, size_t slot) const {
        return tables[table].entries[slot];
    }
    // Bytes of the texts of all program and text entries with their terminators, as the
    // string area stores them (an entry with an empty text takes its terminator alone).
    size_t TotalTextBytes() const;
    // Back to the empty default: cleared tables with the extra keys' codes in the first table
    // only, no macros, no texts.
    void MakeEmpty(uint8_t flagByte = kProfileFlagNormal);
};

// The two process-wide images and their locks (re-entrant for the thread that holds them).
ProfileImage& TheProfileImage();
ProfileImage& TheTransferImage();
std::recursive_mutex& ConfigurationLock();
std::recursive_mutex& TransferLock();

// 0-based position of the macro with that id in the profile image's list (0 when none), and
// the id of the macro at a position (0 for a position outside the list). Take the
// configuration lock.
int FindMacroPosition(uint32_t id);
uint16_t MacroIdAt(int position);

} // namespace qelvar
