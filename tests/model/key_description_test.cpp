// A key's tooltip says in plain words what the key does now, naming keys as the keyboard
// picture labels them.
#include "model/key_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelvar {
namespace {

constexpr uint16_t kKeyA = 0x01E;

TEST(KeyDescriptionTest, SaysWhatEachKindOfAssignmentDoes) {
    MacroRecord boss;
    boss.id = 3;
    boss.SetNameUtf8("Boss 100%");
    const std::vector<MacroRecord> macros{boss};
    struct Case {
        uint16_t keyCode;
        int extraKey;
        KeyAssignment assignment;
        const char* tooltip;
    } cases[] = {
        {kKeyA, 0, {}, "A"},
        {kKeyA, 0, {ASSIGN_DISABLED, 0, 0, 0, 0}, "A - disabled"},
        {kKeyA, 0, {ASSIGN_KEY, 0, 0x030, 0, 0}, "A - B (key)"},
        {kKeyA, 0, {ASSIGN_KEY, 0, 0x171, 0, 0}, "A - Left Click (mouse)"},
        {kKeyA, 0, {ASSIGN_MACRO, 1, 3, 0, 0}, "A - plays the macro Boss 100%"},
        {kKeyA, 0, {ASSIGN_MACRO, 1, 4, 0, 0}, "A - plays a macro that no longer exists"},
        {kKeyA, 0, {ASSIGN_STOP_MACRO, 0, 0, 0, 0}, "A - stops the macro that is playing"},
        {kKeyA, 0, {ASSIGN_PROGRAM, 0, 0, 0, 0}, "A - starts a program"},
        {kKeyA, 0, {ASSIGN_TEXT, 0, 0, 0, 0}, "A - types a text"},
        {kKeyA, 0, {ASSIGN_MEDIA, 0, 7, 0, 0}, "A - Mute (media)"},
        {kKeyA, 0, {ASSIGN_FUNCTION, 0, 10, 0, 0}, "A - Lighting on/off (keyboard function)"},
        {kKeyA, 0, {42, 0, 0, 0, 0}, "A - changed"},
        {0, 3, {ASSIGN_DISABLED, 0x303, 0, 0, 0}, "G3 - disabled"},
        // The keys between left Shift and Z and between / and right Shift, as the picture
        // labels them.
        {0x056, 0, {}, "< > (ISO)"},
        {0x073, 0, {ASSIGN_KEY, 0, 0x056, 0, 0}, "\\ _ (JIS) - < > (ISO) (key)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyDescription(c.keyCode, c.extraKey, c.assignment, macros), c.tooltip)
            << c.tooltip;
}

} // namespace
} // namespace qelvar
