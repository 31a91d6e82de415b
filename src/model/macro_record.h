// A macro: a named list of key, mouse-button and wheel actions with pauses, and a repeat
// count. Records have a fixed 32512-byte form, used in profile files and the images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

constexpr size_t MACRO_RECORD_SIZE = 32512;
constexpr size_t MACRO_NAME_MAX = 249; // UTF-16 units before the terminator
constexpr size_t MACRO_MAX_ACTIONS = 4000;
constexpr size_t MACRO_MAX_COUNT = 100;
constexpr uint32_t MACRO_MAX_DELAY_MS = 40000;
constexpr size_t kMacroNameBytes = 500;
constexpr size_t kMacroActionSize = 8;
constexpr size_t kMacroActionsOffset = 512;
static_assert(kMacroActionsOffset + MACRO_MAX_ACTIONS * kMacroActionSize == MACRO_RECORD_SIZE);

constexpr uint16_t kActionPress = 0;
constexpr uint16_t kActionRelease = 1;

struct MacroAction {
    uint32_t delay = 0; // pause in ms after this action
    uint16_t keyCode = 0;
    uint16_t state = kActionPress;
    bool operator==(const MacroAction&) const = default;
};

struct MacroRecord {
    std::u16string name; // at most MACRO_NAME_MAX units
    uint8_t cycles = 1;
    uint16_t newMacroFlag = 0;
    uint16_t id = 0;
    std::vector<MacroAction> actions; // at most MACRO_MAX_ACTIONS

    bool operator==(const MacroRecord&) const = default;

    // The name as UTF-8, and setting it from UTF-8 (cut to MACRO_NAME_MAX units, never inside a
    // surrogate pair; invalid UTF-8 sequences become U+FFFD).
    std::string NameUtf8() const;
    void SetNameUtf8(const std::string& utf8);
};

// The record's file form; what follows the name's terminator and the actions is zero.
void EncodeMacroRecord(const MacroRecord& record, uint8_t* out);
// False when the bytes do not hold a valid record (no terminator within the name field, more
// than MACRO_MAX_ACTIONS actions).
bool DecodeMacroRecord(const uint8_t* in, MacroRecord& record);

// The 0-based position of the macro with that id in a list, as the keyboard numbers macros;
// 0 when no macro has it.
int MacroPosition(const std::vector<MacroRecord>& macros, uint32_t id);

// UTF-8 <-> UTF-16 conversions used at the boundaries of the macro names.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

} // namespace qelvar
