// Conversions between the numbers of a key (see key_tables.h) and its display name. Every
// conversion accepts any input: numbers outside the tables give 0 (no key) or the documented
// "none" value, never a read outside a table.
#pragma once

#include "model/key_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qelvar {

// Page kinds of UsageOf / KeyCodeFromUsage.
constexpr uint8_t kPageNone = 0;
constexpr uint8_t kPageSystemControl = 1; // generic desktop, system control
constexpr uint8_t kPageMouse = 2;
constexpr uint8_t kPageKeyboard = 7;
constexpr uint8_t kPageConsumer = 12;

struct KeyUsage {
    uint8_t pageKind;
    uint16_t usage;
    bool operator==(const KeyUsage&) const = default;
};

// KeyIndex -> KeyCode: below 128 the same; 128..255 plus 128; from 256 (the extra keys' slots)
// plus 256, the reverse of KeyCodeToIndex.
KeyCode KeyIndexToCode(KeyIndex index);
// KeyCode -> KeyIndex: below 0x100 the same; 0x100..0x1FF (code & 0xFF) + 128; from 0x200
// minus 256 (0x205 -> 261, an extra-key slot).
KeyIndex KeyCodeToIndex(KeyCode code);

// The row of the key, or nullptr when its KeyIndex is outside KeyInfoTable.
const KeyInfo* KeyInfoOf(KeyCode code);

// The row's assignable index; kNotAssignable for codes outside the table.
uint16_t AssignableIndexOf(KeyCode code);
// The KeyCode of the first row with this assignable index; 0 when none.
KeyCode KeyCodeFromAssignable(uint16_t assignableIndex);

// The HID usage of the row's mapping code m: (0, 0) for none (0x00, 0xFF), (1, m) for
// 0x81..0x83, (2, m) for 0xF1..0xF8, (7, m) for any other.
KeyUsage UsageOf(KeyCode code);
// The key of the first row whose mapping code matches the usage: page kind 7 takes the usage
// itself, 1 only 0x81..0x83, 12 the code 0xC0 + n of ConsumerUsageTable entry n; 0 when no
// row matches (usage 0 of the consumer page is no usage at all and gives 0).
KeyCode KeyCodeFromUsage(uint8_t pageKind, uint16_t usage);

// The key of a virtual-key code, through VkTable; 0 for none.
KeyCode KeyCodeFromVk(uint32_t vk);
// The key of a key message: its virtual-key code and its long parameter (scan code in bits
// 16..23, extended flag in bit 24), preferring the scan code where it agrees with the code.
KeyCode KeyCodeFromKeyMessage(uint32_t vk, uint32_t lParam);

// Display name: the language text of the row's language key, or when the row has none or
// the text is empty, the text of "UNKNOWN_KEY" formatted with the code. Without an index the
// current language is used.
std::string KeyName(KeyCode code, int languageIndex);
std::string KeyName(KeyCode code);
// The same copied into buffer, cut to capacity - 1 bytes (never inside a UTF-8 character)
// and terminated; returns the bytes copied. Nothing is written when capacity is 0.
size_t KeyName(KeyCode code, char* buffer, size_t capacity);

// The language text of the first row with this assignable index; empty when there is no such
// row or the row has no language key.
std::string AssignableKeyName(uint16_t assignableIndex);

// The matrix position of the key button with this id; 0 when there is none (note that Esc
// also has position 0: use FindKeyButton to tell the two apart).
uint8_t MatrixPositionOfButton(uint16_t buttonId);
// The KeyButtonTable row of this button id, or nullptr.
const KeyButton* FindKeyButton(uint16_t buttonId);
// 125 for the nine extra key buttons, else 0.
uint8_t ExtraKeyPosition(uint16_t buttonId);
// The extra key's number 1..9 for its button id, else 0.
int ExtraKeyNumber(uint16_t buttonId);

// Skin layout keys of section "BUTTONINFO": "KEY_%03X" with the key's KeyIndex for a key
// button, "FUNC_G%d" with 1..9 for an extra key.
std::string KeyButtonLayoutKey(KeyCode code);
std::string ExtraKeyLayoutKey(int number);

} // namespace qelvar
