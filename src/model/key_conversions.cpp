/*
 * Translates between the numberings of a key (key code, table row, virtual-key code, HID usage,
 * button id) and builds its display names. The row number is the hub: a code becomes a row through
 * KeyCodeToIndex, and lookups in the other direction scan KeyInfoTable from row 0 and turn the row
 * found back into a code. The functions change no shared state, so they can be called in any
 * order. Inputs without a match end in 0, nullptr, an empty string or the unknown-key text,
 * depending on the return type.
 */
#include "model/key_conversions.h"

#include "platform/language_texts.h"
#include "platform/text_format.h"

#include <cstdio>
#include <cstring>

namespace qelvar {
namespace {

constexpr KeyCode kExtendedBit = 0x100;
// Rows 0x80..0xFF of KeyInfoTable hold the extended keys 0x100..0x17F.
constexpr KeyIndex kExtendedRowOffset = 0x80;
constexpr KeyCode kRightShiftScan = 0x036;
constexpr uint32_t kVkUnknown = 0xFF;
constexpr uint8_t kNoMapping = 0x00;
constexpr uint8_t kNoMappingAlt = 0xFF;
constexpr const char* kUnknownKeyText = "UNKNOWN_KEY";

// The first row whose mapping code is m, as a KeyCode; 0 when none.
KeyCode FirstRowWithMapping(int m) {
    for (size_t i = 0; i < KeyInfoTable.size(); ++i)
        if (KeyInfoTable[i].mappingCode == m)
            return KeyIndexToCode(KeyIndex(i));
    return kNoKey;
}

// Sets *index only on a match, so callers must test the returned pointer before using it.
const KeyInfo* FirstRowWithAssignable(uint16_t assignableIndex, size_t* index) {
    for (size_t i = 0; i < KeyInfoTable.size(); ++i) {
        if (KeyInfoTable[i].assignableIndex == assignableIndex) {
            *index = i;
            return &KeyInfoTable[i];
        }
    }
    return nullptr;
}

} // namespace

// Row 0x9D becomes 0x11D, and slot 256 becomes 0x200.
KeyCode KeyIndexToCode(KeyIndex index) {
    if (index < kExtendedRowOffset)
        return index;
    if (index < kFirstExtraKeySlot)
        return KeyCode(index + kExtendedRowOffset);
    return KeyCode(index + (kFirstExtraKeyCode - kFirstExtraKeySlot));
}

// Code 0x11D gives 0x1D + 0x80 = row 0x9D. KeyIndexToCode undoes this for codes 0x000..0x07F,
// 0x100..0x17F and from 0x200.
KeyIndex KeyCodeToIndex(KeyCode code) {
    if (code < kExtendedBit)
        return code;
    if (code < kFirstExtraKeyCode)
        return KeyIndex((code & 0xFF) + kExtendedRowOffset);
    return KeyIndex(code - (kFirstExtraKeyCode - kFirstExtraKeySlot));
}

// The extra keys have slots from 256 up but no row, so they give nullptr here and need their own
// naming.
const KeyInfo* KeyInfoOf(KeyCode code) {
    KeyIndex index = KeyCodeToIndex(code);
    return index < KeyInfoTable.size() ? &KeyInfoTable[index] : nullptr;
}

uint16_t AssignableIndexOf(KeyCode code) {
    const KeyInfo* row = KeyInfoOf(code);
    return row ? row->assignableIndex : kNotAssignable;
}

KeyCode KeyCodeFromAssignable(uint16_t assignableIndex) {
    size_t index = 0;
    if (!FirstRowWithAssignable(assignableIndex, &index))
        return kNoKey;
    return KeyIndexToCode(KeyIndex(index));
}

KeyUsage UsageOf(KeyCode code) {
    const KeyInfo* row = KeyInfoOf(code);
    // A code without a row is treated like a row without a mapping, so both leave through the next
    // test.
    uint8_t m = row ? row->mappingCode : kNoMapping;
    if (m == kNoMapping || m == kNoMappingAlt)
        return {kPageNone, 0};
    if (m >= 0x81 && m <= 0x83)
        return {kPageSystemControl, m};
    if (m >= 0xF1 && m <= 0xF8)
        return {kPageMouse, m};
    return {kPageKeyboard, m};
}

KeyCode KeyCodeFromUsage(uint8_t pageKind, uint16_t usage) {
    // An int keeps the full 16-bit usage: 0x104 matches no row instead of being cut to 0x04.
    int m = 0;
    switch (pageKind) {
    case kPageKeyboard:
        m = usage;
        break;
    case kPageSystemControl:
        m = (usage >= 0x81 && usage <= 0x83) ? usage : 0;
        break;
    case kPageConsumer:
        // Only the table's real entries: its unused tail holds 0, which is no usage.
        for (size_t n = 0; n < kConsumerUsageCount; ++n) {
            if (usage != 0 && ConsumerUsageTable[n] == usage) {
                // Rows store consumer usages indirectly: entry 2 of ConsumerUsageTable is looked
                // up as mapping code 0xC2.
                m = kConsumerMappingBase + int(n);
                break;
            }
        }
        break;
    default:
        break;
    }
    // Row 0 is empty, so m = 0 gives 0.
    return FirstRowWithMapping(m);
}

KeyCode KeyCodeFromVk(uint32_t vk) {
    if (vk >= VkTable.size())
        return kNoKey;
    // An entry of 0 needs no test, because row 0 converts to code 0, which is kNoKey.
    return KeyIndexToCode(VkTable[vk].keyIndex);
}

KeyCode KeyCodeFromKeyMessage(uint32_t vk, uint32_t lParam) {
    KeyCode v = KeyCodeFromVk(vk);
    // Bits 16..24 form the code directly: lParam 0x011D0000 gives 0x11D, with the extended flag as
    // bit 0x100.
    KeyCode s = KeyCode((lParam >> 16) & 0x1FF);
    uint8_t scanByte = uint8_t(s & 0xFF);
    // Windows key messages carry the same generic VK_SHIFT for both shift keys, so the scan code
    // has to decide before the virtual-key code is consulted.
    if (s == kRightShiftScan)
        return kRightShiftScan;
    if (vk == kVkUnknown)
        return s;
    if (scanByte == 0)
        return v;
    // Comparing vk2 as well lets number pad keys keep their own code while Num Lock is off.
    if (const KeyInfo* row = KeyInfoOf(s); row && (row->vk == vk || row->vk2 == vk))
        return s;
    // Only the low byte is compared, so a table entry of 0x1D also accepts s = 0x11D, and the
    // extended bit survives in the result.
    if (vk < VkTable.size() && VkTable[vk].keyIndex == scanByte)
        return s;
    return v;
}

std::string KeyName(KeyCode code, int languageIndex) {
    const KeyInfo* row = KeyInfoOf(code);
    if (row && row->languageKey) {
        std::string name = GetText(row->languageKey, languageIndex);
        if (!name.empty())
            return name;
    }
    return FormatText(GetText(kUnknownKeyText, languageIndex), long(code));
}

std::string KeyName(KeyCode code) {
    return KeyName(code, GetLanguageIndex());
}

size_t KeyName(KeyCode code, char* buffer, size_t capacity) {
    if (!buffer || capacity == 0)
        return 0;
    std::string name = KeyName(code);
    // One byte is reserved for the terminator. With capacity 4 and the 4-byte name "abé", length
    // starts at 3, lands on the second byte of "é" and steps back to 2, leaving "ab".
    size_t length = name.size() < capacity - 1 ? name.size() : capacity - 1;
    // Step back over continuation bytes so that no character is cut in half.
    if (length < name.size())
        while (length > 0 && (uint8_t(name[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return length;
}

// Unlike KeyName there is no unknown-key fallback, so callers must expect an empty string.
std::string AssignableKeyName(uint16_t assignableIndex) {
    size_t index = 0;
    const KeyInfo* row = FirstRowWithAssignable(assignableIndex, &index);
    if (!row || !row->languageKey)
        return std::string();
    return GetText(row->languageKey);
}

const KeyButton* FindKeyButton(uint16_t buttonId) {
    for (const KeyButton& button : KeyButtonTable)
        if (button.buttonId == buttonId)
            return &button;
    return nullptr;
}

uint8_t MatrixPositionOfButton(uint16_t buttonId) {
    const KeyButton* button = FindKeyButton(buttonId);
    return button ? button->matrixPosition : 0;
}

// Counting from 1 leaves 0 free to mean "not an extra key", which ExtraKeyPosition relies on.
int ExtraKeyNumber(uint16_t buttonId) {
    for (size_t i = 0; i < ExtraKeyIds.size(); ++i)
        if (ExtraKeyIds[i] == buttonId)
            return int(i) + 1;
    return 0;
}

uint8_t ExtraKeyPosition(uint16_t buttonId) {
    return ExtraKeyNumber(buttonId) ? kExtraKeyMatrixPosition : 0;
}

std::string KeyButtonLayoutKey(KeyCode code) {
    char key[16];
    // Uses the row number, not the code: 0x11D gives "KEY_09D". A 16-bit value has at most four
    // hex digits, so the buffer suffices.
    std::snprintf(key, sizeof key, "KEY_%03X", unsigned(KeyCodeToIndex(code)));
    return key;
}

std::string ExtraKeyLayoutKey(int number) {
    return "FUNC_G" + std::to_string(number);
}

} // namespace qelvar
