/*
 * Describes a key's assignment in words: the type number picks a word from a table, and the same
 * type decides whether the value is looked up as a key, macro, media or function name, or the
 * slot's text is quoted.
 */
#include "profiles/assignment_text.h"

#include "model/key_conversions.h"
#include "model/key_description.h"
#include "model/key_map.h"

#include <iterator>

namespace qelvar {
namespace {

// Indexed by the type's number, so the order must not change: 2 gives "key", and 9, past the end,
// gives "unknown(9)".
const char* const kTypeNames[] = {"default",    "disabled", "key",   "program", "macro",
                                  "stop-macro", "text",     "media", "function"};

// A name, or the value itself when no name is known for it.
std::string NameOr(const std::string& name, uint32_t value) {
    return name.empty() ? "unknown (" + std::to_string(value) + ")" : name;
}

} // namespace

std::string AssignmentTypeName(uint16_t type) {
    return type < std::size(kTypeNames) ? kTypeNames[type]
                                        : "unknown(" + std::to_string(type) + ")";
}

std::string AssignmentTarget(const ProfileImage& image, size_t table, size_t slot) {
    const KeyAssignment& a = image.Slot(table, slot);
    switch (a.type) {
    case ASSIGN_KEY:
        // A value the keyboard cannot send gets an empty name, which NameOr shows as its number.
        return NameOr(KeyboardCanSend(a.value) ? KeyName(uint16_t(a.value)) : std::string(),
                      a.value);
    case ASSIGN_MACRO:
        for (const auto& m : image.macros)
            if (m.id == a.value)
                return std::to_string(a.value) + " \"" + m.NameUtf8() + "\"";
        return std::to_string(a.value) + " (missing)";
    case ASSIGN_MEDIA:
        return NameOr(MediaFunctionName(a.value), a.value);
    case ASSIGN_FUNCTION:
        return NameOr(FunctionKeyName(a.value), a.value);
    case ASSIGN_PROGRAM:
    case ASSIGN_TEXT:
        // The texts lie in one flat list, table after table: table 1, slot 5 is at kKeyTableSlots
        // + 5.
        return "\"" + Utf16ToUtf8(image.texts[table * kKeyTableSlots + slot]) + "\"";
    default:
        return "";
    }
}

std::string AssignmentText(const ProfileImage& image, size_t table, size_t slot) {
    const std::string target = AssignmentTarget(image, table, slot);
    const std::string type = AssignmentTypeName(image.Slot(table, slot).type);
    return target.empty() ? type : type + " " + target;
}

} // namespace qelvar
