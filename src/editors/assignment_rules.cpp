/*
 * Finds the key-table slot a button edits and merges a page's choice with what that slot already
 * holds. No state is kept here: the caller passes the slot and the current assignment in and
 * writes the result back. KeepsText is used both here and by the caller, so the assignment and its
 * text are kept or dropped together.
 */
#include "editors/assignment_rules.h"

#include "model/key_conversions.h"

namespace qelvar {

int MouseChoiceIndex(KeyCode code) {
    for (size_t i = 0; i < std::size(kMouseChoices); ++i)
        if (kMouseChoices[i].code == code)
            return int(i);
    return -1;
}

int SlotOfKeyButton(int buttonId, bool secondLabelSet) {
    // Checked before the narrowing to 16 bits, which would turn 0x10001 into button 1.
    if (buttonId < 0 || buttonId > 0xFFFF)
        return -1;
    const int g = ExtraKeyNumber(uint16_t(buttonId));
    // G keys count from 1, so G3 in the second set gives 265 + 3 - 1 = 267.
    if (g > 0)
        return int(secondLabelSet ? kExtraKeySlotSecond : kExtraKeySlotFirst) + g - 1;
    if (const KeyButton* key = FindKeyButton(uint16_t(buttonId)))
        return KeyCodeToIndex(key->keyCode);
    return -1;
}

bool KeepsText(uint16_t page) {
    return page == ASSIGN_PROGRAM || page == ASSIGN_TEXT;
}

KeyAssignment ComposeAssignment(size_t slot, uint16_t page, const KeyAssignment& pageResult,
                                const KeyAssignment& current) {
    if (KeepsText(page))
        return current;
    KeyAssignment stored;
    stored.type = page;
    // The macro case below replaces this code with the repeat count.
    stored.aux = ExtraKeyAux(slot);
    stored.selected = current.selected;
    stored.reserved = current.reserved;
    switch (page) {
    case ASSIGN_KEY: {
        const KeyCode key = KeyCode(pageResult.value);
        if (key == kNoKey || KeyCodeToIndex(key) == slot)
            stored.type = ASSIGN_DEFAULT;
        else
            stored.value = key;
        break;
    }
    case ASSIGN_MACRO:
        if (pageResult.type != ASSIGN_MACRO) {
            stored.type = ASSIGN_DEFAULT;
        } else {
            stored.value = pageResult.value;
            stored.aux = pageResult.aux;
        }
        break;
    case ASSIGN_MEDIA:
    case ASSIGN_FUNCTION:
        stored.value = pageResult.value;
        break;
    default:
        break; // the type alone, with value 0
    }
    return stored;
}

} // namespace qelvar
