/*
 * Checks the lookups between a key code and the other numbers a key goes by: its table row,
 * assignable index, HID usage, Windows virtual key, key message and button of the keyboard
 * picture. Where a lookup has an inverse, both directions are tried, and where several rows share
 * a number the earliest row has to win. The tests need no setup and no order; they read the shared
 * key tables, so an edited table row can fail here just as an edited function can.
 */
#include "model/key_conversions.h"
#include "model/key_tables.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qelvar {
namespace {

TEST(KeyConversionsTest, KeyCodeAndKeyIndex) {
    struct Case {
        KeyCode code;
        KeyIndex index;
    };
    // Bit 8 of a code moves down to bit 7 of the index: 0x145 becomes 0x45 + 0x80 = 0xC5. The
    // extra keys from 0x200 follow at 256, so 0x205 becomes 261.
    for (Case c : {Case{0x001, 0x01}, Case{0x045, 0x45}, Case{0x07F, 0x7F}, Case{0x145, 0xC5},
                   Case{0x110, 0x90}, Case{0x17E, 0xFE}, Case{0x200, 256}, Case{0x205, 261},
                   Case{0x208, 264}}) {
        EXPECT_EQ(KeyCodeToIndex(c.code), c.index) << std::hex << c.code;
        EXPECT_EQ(KeyIndexToCode(c.index), c.code) << std::hex << c.code;
    }
    // Codes that are no key still give an index, but no row.
    EXPECT_EQ(KeyCodeToIndex(0x180), 256);
    // 0x180 works out as 0x80 + 0x80 = 256, the index that 0x200 also has, so an index has to be
    // checked against the table size before it selects a row.
    EXPECT_EQ(KeyInfoOf(0x180), nullptr);
    EXPECT_EQ(KeyInfoOf(0xFFFF), nullptr);
    EXPECT_EQ(KeyInfoOf(0x145), &KeyInfoTable[0xC5]);
}

TEST(KeyConversionsTest, AssignableIndex) {
    struct Case {
        KeyCode code;
        uint16_t assignable;
    };
    for (Case c :
         {Case{0x01E, 0x0000}, Case{0x001, 0x0025}, Case{0x036, 0x0067}, Case{0x15D, 0x0061},
          Case{0x162, 0x006F}, Case{0x054, 0x8012}, Case{0x000, kNotAssignable},
          Case{0x055, kNotAssignable}, Case{0x205, kNotAssignable}}) {
        EXPECT_EQ(AssignableIndexOf(c.code), c.assignable) << std::hex << c.code;
        // Many codes share kNotAssignable, so it cannot lead back to one key.
        if (c.assignable != kNotAssignable) {
            EXPECT_EQ(KeyCodeFromAssignable(c.assignable), c.code) << std::hex << c.code;
        }
    }
    // Right Shift has two rows; the first one counts.
    EXPECT_EQ(KeyCodeFromAssignable(0x0067), 0x036);
    EXPECT_EQ(KeyCodeFromAssignable(0x0070), 0);
    EXPECT_EQ(KeyCodeFromAssignable(0x7FFF), 0);
}

TEST(KeyConversionsTest, UsageOfAKey) {
    struct Case {
        KeyCode code;
        KeyUsage usage;
    };
    // UsageOf and KeyCodeFromUsage are not exact inverses: 0x120 reports keyboard usage 0xCD here,
    // yet consumer usage 0x0E2 leads to it as well.
    for (Case c : {Case{0x171, {kPageMouse, 0xF1}}, Case{0x162, {kPageMouse, 0xF5}},
                   Case{0x054, {kPageNone, 0}}, Case{0x064, {kPageNone, 0}},
                   Case{0x15F, {kPageSystemControl, 0x82}}, Case{0x01E, {kPageKeyboard, 0x04}},
                   Case{0x120, {kPageKeyboard, 0xCD}}, Case{0x000, {kPageNone, 0}},
                   Case{0x300, {kPageNone, 0}}})
        EXPECT_EQ(UsageOf(c.code), c.usage) << std::hex << c.code;
}

struct UsageCase {
    uint8_t page;
    uint16_t usage;
    KeyCode code;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageCase. The page is cast because a uint8_t would be printed as a character.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << "page " << int(c.page) << " usage 0x" << std::hex << c.usage;
}

class KeyCodeFromUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(KeyCodeFromUsageTest, FindsTheFirstRowWithTheMappingCode) {
    EXPECT_EQ(KeyCodeFromUsage(GetParam().page, GetParam().usage), GetParam().code);
}

// Usage 0 has to miss even though unused table entries hold 0, and 0x104 has to miss instead of
// being cut to 0x04, which is A. Mouse usages give 0 here, although UsageOf returns them.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCodeFromUsageTest,
    ::testing::Values(UsageCase{kPageConsumer, 0x0E2, 0x120},     // Mute
                      UsageCase{kPageConsumer, 0x0B5, 0x119},     // Next Track
                      UsageCase{kPageConsumer, 0x0E9, 0x130},     // Volume up, entry 0
                      UsageCase{kPageConsumer, 0x0B0, 0},         // not in the table
                      UsageCase{kPageConsumer, 0x000, 0},         // the table's unused tail
                      UsageCase{kPageSystemControl, 0x82, 0x15F}, // Sleep
                      UsageCase{kPageSystemControl, 0x84, 0},
                      UsageCase{kPageSystemControl, 0x04, 0}, UsageCase{kPageKeyboard, 0x04, 0x01E},
                      UsageCase{kPageKeyboard, 0x48, 0x045}, // Pause before Break
                      UsageCase{kPageKeyboard, 0xE5, 0x036}, // Right Shift, first row
                      UsageCase{kPageKeyboard, 0x00, 0},
                      UsageCase{kPageKeyboard, 0x104, 0}, // beyond a mapping code
                      UsageCase{kPageMouse, 0xF1, 0}, UsageCase{3, 0x04, 0}));

TEST(KeyConversionsTest, UsageRoundTripForEveryKeyboardUsageRow) {
    for (size_t i = 1; i < KeyInfoTable.size(); ++i) {
        KeyCode code = KeyIndexToCode(KeyIndex(i));
        KeyUsage usage = UsageOf(code);
        // Rows with a mouse usage or none are skipped, because KeyCodeFromUsage has no way back
        // for them.
        if (usage.pageKind != kPageKeyboard && usage.pageKind != kPageSystemControl)
            continue;
        KeyCode back = KeyCodeFromUsage(usage.pageKind, usage.usage);
        // Back to this key, or to an earlier row with the same mapping code.
        ASSERT_NE(back, 0) << std::hex << code;
        EXPECT_LE(KeyCodeToIndex(back), i) << std::hex << code;
        EXPECT_EQ(UsageOf(back), usage) << std::hex << code;
    }
}

TEST(KeyConversionsTest, VirtualKeyCodes) {
    EXPECT_EQ(KeyCodeFromVk(0x41), 0x01E); // A
    // VkTable stores row indices, not codes, so index 0xC5 has to be turned back into 0x145.
    EXPECT_EQ(KeyCodeFromVk(0x90), 0x145); // Num Lock
    EXPECT_EQ(KeyCodeFromVk(0x13), 0x045); // Pause
    EXPECT_EQ(KeyCodeFromVk(0xA3), 0x11D); // Right Ctrl
    EXPECT_EQ(KeyCodeFromVk(0x00), 0);
    EXPECT_EQ(KeyCodeFromVk(0x07), 0);
    EXPECT_EQ(KeyCodeFromVk(0x1000), 0);
}

TEST(KeyConversionsTest, KeyMessages) {
    // Windows puts the scan code in bits 16 to 23 and the extended flag in bit 24, so shifting
    // 0x147 by 16 sets both. The low 1 is the repeat count.
    auto lParam = [](uint32_t scan) { return (scan << 16) | 1u; };
    struct Case {
        const char* what;
        uint32_t vk;
        uint32_t lParam;
        KeyCode code;
    };
    // The scan code wins when its row names the virtual key as VK or VK2, which keeps Home (0x147)
    // apart from number pad 7 (0x047). When they disagree the virtual key wins: 0x41 with scan
    // code 0x030 gives A, not B. 0xFF falls back to the scan code, but 0x1234 gives 0 even with a
    // valid one.
    for (Case c : {
             Case{"right Shift by scan code", 0x10, lParam(0x036), 0x036},
             Case{"unknown virtual key takes the scan code", 0xFF, lParam(0x123), 0x123},
             Case{"no scan code takes the virtual key", 0x41, 0, 0x01E},
             Case{"scan code agrees with VK", 0x41, lParam(0x01E), 0x01E},
             Case{"number pad with Num Lock off agrees with VK2", 0x24, lParam(0x047), 0x047},
             Case{"extended Home", 0x24, lParam(0x147), 0x147},
             Case{"generic Shift found through VkTable", 0x10, lParam(0x02A), 0x02A},
             Case{"disagreement takes the virtual key", 0x41, lParam(0x030), 0x01E},
             Case{"scan code outside the table", 0x41, lParam(0x1A0), 0x01E},
             Case{"virtual key outside the table", 0x1234, lParam(0x030), 0},
         })
        EXPECT_EQ(KeyCodeFromKeyMessage(c.vk, c.lParam), c.code) << c.what;
}

TEST(KeyConversionsTest, ButtonsAndExtraKeys) {
    EXPECT_EQ(MatrixPositionOfButton(1058), 64); // A
    EXPECT_EQ(MatrixPositionOfButton(1200), 96); // K56, the last row
    // Position 0 is both the place of Esc and the answer for an id that is no key button;
    // FindKeyButton tells the two apart by returning nullptr.
    EXPECT_EQ(MatrixPositionOfButton(1022), 0);  // Esc
    EXPECT_EQ(MatrixPositionOfButton(1174), 0);  // Fn is no key button
    EXPECT_EQ(FindKeyButton(1174), nullptr);
    ASSERT_NE(FindKeyButton(1022), nullptr);
    EXPECT_EQ(FindKeyButton(1022)->keyCode, 0x001);
    for (uint16_t id : ExtraKeyIds)
        EXPECT_EQ(ExtraKeyPosition(id), 125) << id;
    EXPECT_EQ(ExtraKeyPosition(1058), 0);
    EXPECT_EQ(ExtraKeyNumber(1000), 1);
    EXPECT_EQ(ExtraKeyNumber(1143), 9);
    EXPECT_EQ(ExtraKeyNumber(1005), 0);
    EXPECT_EQ(KeyButtonLayoutKey(0x01E), "KEY_01E");
    // The layout key is built from the row index in three hex digits, not from the key code: 0x145
    // has index 0xC5.
    EXPECT_EQ(KeyButtonLayoutKey(0x145), "KEY_0C5");
    EXPECT_EQ(ExtraKeyLayoutKey(9), "FUNC_G9");
}

} // namespace
} // namespace qelvar
