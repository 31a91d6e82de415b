#include "model/key_description.h"

#include "model/key_conversions.h"
#include "platform/language_texts.h"

namespace qelvar {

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

std::string FunctionKeyName(uint32_t value) {
    return value < kFunctionKeyCount ? GetText("FUNC_KEY_DESC" + std::to_string(value + 1))
                                     : std::string();
}

std::string KeyDescription(uint16_t keyCode, int extraKey, const KeyAssignment& a,
                           const std::vector<MacroRecord>& macros) {
    std::string text = extraKey > 0 ? "G" + std::to_string(extraKey) : KeyName(keyCode);
    if (a.type == ASSIGN_DEFAULT)
        return text;
    text += GetText("KEY_PROMPT_SET");
    switch (a.type) {
    case ASSIGN_KEY:
        text += GetText("KEY_PROMPT_SINGLE") + KeyName(uint16_t(a.value)) + ")";
        break;
    case ASSIGN_MACRO: {
        std::string name;
        for (const auto& m : macros)
            if (m.id == a.value)
                name = m.NameUtf8();
        text += GetText("KEY_PROMPT_MACRO") + name + ")";
        break;
    }
    case ASSIGN_MEDIA:
        text += GetText("KEY_PROMPT_MEDIA") + MediaFunctionName(a.value) + ")";
        break;
    case ASSIGN_FUNCTION:
        text += GetText("KEY_PROMPT_FUNCTION") + FunctionKeyName(a.value) + ")";
        break;
    default:
        break;
    }
    return text;
}

} // namespace qelvar
