/*
 * Builds the readable texts for keys and their assignments. KeyDescription starts from the key's
 * name and appends a phrase chosen by the assignment type, filling in the name of the target key,
 * macro, media function or keyboard function where there is one. The wording comes from the
 * language texts, and the functions keep no state of their own.
 */
#include "model/key_description.h"

#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"

namespace qelvar {

// Both label sets count from G1: slots 256 and 265 give "G1", 264 and 273 give "G9", and 274 falls
// through to "slot 274".
std::string SlotName(size_t slot) {
    for (size_t first : {kExtraKeySlotFirst, kExtraKeySlotSecond})
        if (slot >= first && slot < first + kExtraKeySlots)
            return "G" + std::to_string(slot - first + 1);
    if (slot < kFirstExtraKeySlot)
        return KeyName(KeyIndexToCode(KeyIndex(slot)));
    return "slot " + std::to_string(slot);
}

std::string MediaFunctionName(uint32_t value) {
    return value < std::size(MediaKeyCodes) ? KeyName(MediaKeyCodes[value]) : std::string();
}

// Values count from 0 but the text keys from 1, so value 10 reads "FUNC_KEY_DESC11".
std::string FunctionKeyName(uint32_t value) {
    return value < kFunctionKeyCount ? GetText("FUNC_KEY_DESC" + std::to_string(value + 1))
                                     : std::string();
}

std::string KeyDescription(uint16_t keyCode, int extraKey, const KeyAssignment& a,
                           const std::vector<MacroRecord>& macros) {
    // The G number takes precedence over keyCode, since KeyName finds no table row for an extra
    // key.
    const std::string name = extraKey > 0 ? "G" + std::to_string(extraKey) : KeyName(keyCode);
    if (a.type == ASSIGN_DEFAULT)
        return name;
    // "<key> - <what it does>", in words that need no knowledge of the assignment types.
    auto does = [&](const char* textKey) {
        return name + GetText("KEY_PROMPT_SET") + GetText(textKey);
    };
    auto doesWith = [&](const char* textKey, const std::string& target) {
        return name + GetText("KEY_PROMPT_SET") + FormatText(GetText(textKey), target);
    };
    switch (a.type) {
    case ASSIGN_DISABLED:
        return does("KEY_PROMPT_DISABLED");
    case ASSIGN_KEY: {
        const KeyCode target = KeyCode(a.value);
        // The mouse buttons and the wheel sit in the key tables too, but are no keys.
        return doesWith(UsageOf(target).pageKind == kPageMouse ? "KEY_PROMPT_MOUSE"
                                                               : "KEY_PROMPT_SINGLE",
                        KeyName(target));
    }
    case ASSIGN_MACRO:
        // The assignment stores a macro id, not a list position. If no macro has that id, the text
        // says so instead of naming a wrong one.
        for (const auto& m : macros)
            if (m.id == a.value)
                return doesWith("KEY_PROMPT_MACRO", m.NameUtf8());
        return does("KEY_PROMPT_MACRO_MISSING");
    case ASSIGN_STOP_MACRO:
        return does("KEY_PROMPT_STOP_MACRO");
    case ASSIGN_PROGRAM:
        return does("KEY_PROMPT_PROGRAM");
    case ASSIGN_TEXT:
        return does("KEY_PROMPT_TEXT");
    case ASSIGN_MEDIA:
        return doesWith("KEY_PROMPT_MEDIA", MediaFunctionName(a.value));
    case ASSIGN_FUNCTION:
        return doesWith("KEY_PROMPT_FUNCTION", FunctionKeyName(a.value));
    // The type is a plain 16-bit number, so it can hold values outside AssignType.
    default:
        return does("KEY_PROMPT_OTHER");
    }
}

} // namespace qelvar
