/*
 * Checks the key assignments and macros of a decoded image and words the first bad value as a
 * message. The walk goes through the three profiles slot by slot and then through the macro list,
 * and stops at the first problem. The two helpers return an empty string for a good entry, and the
 * caller puts the place (profile and key, or macro id and name) in front of their text. The image
 * is only read, and no lock is taken here.
 */
#include "profiles/profile_values.h"

#include "model/key_description.h"
#include "model/key_map.h"
#include "model/key_tables.h"
#include "profiles/profile_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qelvar {
namespace {

constexpr uint32_t kMaxFunction = 255; // the code byte of the keyboard's entry
constexpr uint16_t kLastAssignType = ASSIGN_FUNCTION;

std::string Hex(uint32_t value) {
    // The longest result, "0x" with eight digits and the terminator, takes 11 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// What is wrong with one assignment, empty when nothing is.
std::string AssignmentProblem(const KeyAssignment& a, const std::vector<MacroRecord>& macros) {
    switch (a.type) {
    case ASSIGN_KEY:
        if (!KeyboardCanSend(a.value))
            return "key code " + Hex(a.value) + " (not a key the keyboard can send)";
        return {};
    case ASSIGN_MACRO:
        // The id is looked up in the list of the image being checked, not in the shared profile
        // image, so a file can be judged before it is loaded there.
        if (std::none_of(macros.begin(), macros.end(),
                         [&](const MacroRecord& m) { return m.id == a.value; }))
            return "macro " + std::to_string(a.value) + " (the file holds no such macro)";
        return {};
    case ASSIGN_MEDIA:
        if (a.value >= kMediaUsageCount)
            return "media function " + std::to_string(a.value) + " (0 to " +
                   std::to_string(kMediaUsageCount - 1) + ")";
        return {};
    case ASSIGN_FUNCTION:
        // The value may be wider than the one byte the keyboard's entry has: 255 passes, 256 is
        // reported.
        if (a.value > kMaxFunction)
            return "keyboard function " + std::to_string(a.value) + " (0 to " +
                   std::to_string(kMaxFunction) + ")";
        return {};
    default:
        // Types without a case above, program and text among them, have only their type number
        // tested; their value is not looked at.
        if (a.type > kLastAssignType)
            return "assignment type " + std::to_string(a.type) + " (0 to " +
                   std::to_string(kLastAssignType) + ")";
        return {};
    }
}

std::string MacroProblem(const MacroRecord& m) {
    if (m.cycles == 0)
        return "played 0 times (1 to 255)";
    // Indexes start at 0 but the message counts from 1, so a bad actions[0] is reported as "action
    // 1". A macro without actions passes.
    for (size_t i = 0; i < m.actions.size(); ++i) {
        const MacroAction& a = m.actions[i];
        if (a.delay > MACRO_MAX_DELAY_MS)
            return "action " + std::to_string(i + 1) + ": pause of " + std::to_string(a.delay) +
                   " ms (at most " + std::to_string(MACRO_MAX_DELAY_MS) + ")";
        if (a.state != kActionPress && a.state != kActionRelease)
            return "action " + std::to_string(i + 1) + ": state " + std::to_string(a.state) +
                   " (0 press, 1 release)";
    }
    return {};
}

} // namespace

std::string FirstValueOutOfRange(const ProfileImage& image) {
    // The spare fourth table is carried unchanged and never sent, so its values do not matter.
    for (size_t p = 0; p < kProfileCountInFile; ++p) {
        for (size_t slot = 0; slot < kKeyTableSlots; ++slot) {
            std::string problem = AssignmentProblem(image.Slot(p, slot), image.macros);
            if (!problem.empty())
                return "profile " + std::to_string(p + 1) + ", key " + SlotName(slot) + ": " +
                       problem;
        }
    }
    for (const MacroRecord& m : image.macros) {
        std::string problem = MacroProblem(m);
        if (!problem.empty())
            return "macro " + std::to_string(m.id) + " \"" + m.NameUtf8() + "\": " + problem;
    }
    return {};
}

} // namespace qelvar
