// The rules by which the combined assignment dialog turns the user's choice into the key's
// stored KeyAssignment, and the numbers its pages offer. No widgets here: the dialog's pages
// collect the choice, these functions decide what is stored.
#pragma once

#include "model/key_assignment.h"
#include "model/key_tables.h"

#include <cstddef>
#include <cstdint>

namespace qelvar {

// The mouse functions of the single-key page's mouse list, by list position.
struct MouseChoice {
    KeyCode code;
    const char* textKey;
};
inline constexpr MouseChoice kMouseChoices[] = {
    {0x171, "IDS_KEYBOARD_MOU_LEFT"},   {0x172, "IDS_KEYBOARD_MOU_RIGHT"},
    {0x173, "IDS_KEYBOARD_MOU_MIDDLE"}, {0x161, "IDS_KEYBOARD_ROLL_UP"},
    {0x162, "IDS_KEYBOARD_ROLL_DOWN"},
};
// The list position of a mouse KeyCode; -1 for any other code.
int MouseChoiceIndex(KeyCode code);

// The key-table slot a key button or G key edits: the KeyIndex of the button's key, or
// 256 + n (first label set) / 265 + n (second label set) for G key n + 1. -1 for any other id,
// the Fn key's included: its place in the key map carries no key that could be given another
// function.
int SlotOfKeyButton(int buttonId, bool secondLabelSet);

// The assignment Apply stores in `slot`. `page` is the type the dialog prepared (the page
// chosen, 0 after Clear, or the key's own type while the user has not chosen a page),
// `pageResult` the shown page's choice (type, value and for a macro the repeat count in aux),
// `current` what the slot holds now:
// - a key choice of no key or of the key itself stores ASSIGN_DEFAULT;
// - a macro choice with no macro to choose (pageResult of type ASSIGN_DEFAULT) stores
//   ASSIGN_DEFAULT;
// - a program or text assignment the user left alone stays exactly as it is;
// - the extra keys keep their fixed aux code, except for a macro, whose aux is its repeat
//   count; `selected` and `reserved` keep the slot's values.
KeyAssignment ComposeAssignment(size_t slot, uint16_t page, const KeyAssignment& pageResult,
                                const KeyAssignment& current);

// Whether Apply keeps the slot's program path or text block: only while the user has not
// replaced the key's program or text assignment by another choice.
bool KeepsText(uint16_t page);

} // namespace qelvar
