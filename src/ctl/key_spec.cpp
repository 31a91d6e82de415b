/*
 * Turns the text a user types for a key into a KeySpec, and a KeySpec into its key-table slot. G
 * names are tried first, then labels and display names, then numbers, so a text with two readings
 * takes the earlier one.
 */
#include "ctl/key_spec.h"

#include "platform/ascii.h"

#include "ctl/ctl.h"
#include "model/key_assignment.h"
#include "model/key_conversions.h"

namespace qelvar::ctl {
bool ParseKeySpec(const std::string& text, KeySpec& out) {
    out = KeySpec{};
    const std::string want = AsciiLower(text);
    if (want.size() == 2 && want[0] == 'g' && want[1] >= '1' && want[1] <= '9') {
        out.extraKey = want[1] - '0';
        return true;
    }
    for (size_t i = 1; i < kKeyInfoRows; ++i) {
        const KeyInfo& row = KeyInfoTable[i];
        if (!row.label)
            continue;
        KeyCode code = KeyIndexToCode(KeyIndex(i));
        if (AsciiLower(row.label) == want || AsciiLower(KeyName(code)) == want) {
            out.keyCode = code;
            return true;
        }
    }
    // Not a name: a key code ("1" is the key labelled 1, never key code 1).
    long number = 0;
    // The number must also belong to a labelled key; KeyInfoOf() is tested for null before its
    // label is read.
    if (ParseNumber(text, 1, 0x1FF, number) && KeyInfoOf(uint16_t(number)) &&
        KeyInfoOf(uint16_t(number))->label) {
        out.keyCode = uint16_t(number);
        return true;
    }
    return false;
}

size_t SlotOf(const KeySpec& key) {
    // G3 gives kExtraKeySlotFirst + 2.
    if (key.extraKey)
        return kExtraKeySlotFirst + size_t(key.extraKey - 1);
    return KeyCodeToIndex(key.keyCode);
}

} // namespace qelvar::ctl
