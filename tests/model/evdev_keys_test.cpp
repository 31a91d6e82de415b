// The evdev table checked against the key identity tables: every key reached through it is the
// key the Linux kernel reports for the same HID usage, and every key of the keyboard picture and
// every media function can be reached.
#include "model/evdev_keys.h"
#include "model/key_conversions.h"
#include "model/key_description.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qelvar {
namespace {

// The evdev code the Linux kernel gives each HID keyboard usage (page 7) and each consumer
// usage (page 12) that the key tables hold: an independent view of the same keys.
const std::map<uint16_t, uint16_t>& KernelKeyboardUsages() {
    static const std::map<uint16_t, uint16_t> usages = [] {
        std::map<uint16_t, uint16_t> m;
        const uint16_t block[] = {
            30, 48,  46, 32, 18,  33,  34,  35,  23,  36,  37,  38,  50,  49,  24,  25, // 04..13
            16, 19,  31, 20, 22,  47,  17,  45,  21,  44,  2,   3,   4,   5,   6,   7,  // 14..23
            8,  9,   10, 11, 28,  1,   14,  15,  57,  12,  13,  26,  27,  43,  43,  39, // 24..33
            40, 41,  51, 52, 53,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68, // 34..43
            87, 88,  99, 70, 119, 110, 102, 104, 111, 107, 109, 106, 105, 108, 103, 69, // 44..53
            98, 55,  74, 78, 96,  79,  80,  81,  75,  76,  77,  71,  72,  73,  82,  83, // 54..63
            86, 127,                                                                    // 64..65
        };
        for (size_t i = 0; i < std::size(block); ++i)
            m[uint16_t(0x04 + i)] = block[i];
        const std::pair<uint16_t, uint16_t> others[] = {
            {0x85, 121}, {0x87, 89},  {0x88, 93},  {0x89, 124}, {0x8A, 92}, {0x8B, 94},
            {0x90, 122}, {0x91, 123}, {0xE0, 29},  {0xE1, 42},  {0xE2, 56}, {0xE3, 125},
            {0xE4, 97},  {0xE5, 54},  {0xE6, 100}, {0xE7, 126}};
        for (auto [usage, code] : others)
            m[usage] = code;
        return m;
    }();
    return usages;
}

const std::map<uint16_t, uint16_t> kKernelConsumerUsages = {
    {0x0E9, 115}, {0x0EA, 114}, {0x0E2, 113}, {0x0CD, 164}, {0x0B7, 166}, {0x0B6, 165},
    {0x0B5, 163}, {0x183, 171}, {0x18A, 155}, {0x192, 140}, {0x194, 144}, {0x221, 217},
    {0x223, 172}, {0x224, 158}, {0x225, 159}, {0x226, 128}, {0x227, 173}, {0x22A, 156}};

TEST(EvdevKeysTest, EveryKeyboardUsageLeadsToAKeyOfThatUsage) {
    int checked = 0;
    for (const KeyInfo& row : KeyInfoTable) {
        auto it = KernelKeyboardUsages().find(row.mappingCode);
        if (!row.label || row.mappingCode == 0 || it == KernelKeyboardUsages().end())
            continue;
        const KeyCode code = KeyCodeFromEvdev(it->second);
        ASSERT_NE(code, kNoKey) << row.label << " evdev " << it->second;
        EXPECT_EQ(UsageOf(code), (KeyUsage{kPageKeyboard, row.mappingCode})) << row.label;
        ++checked;
    }
    EXPECT_GT(checked, 110);
}

TEST(EvdevKeysTest, EveryMediaFunctionIsReachedByItsKernelCode) {
    for (const MediaUsage& media : MediaUsageTable) {
        auto it = kKernelConsumerUsages.find(media.usage);
        ASSERT_NE(it, kKernelConsumerUsages.end()) << media.languageKey;
        EXPECT_EQ(KeyCodeFromEvdev(it->second), KeyCodeFromUsage(kPageConsumer, media.usage))
            << media.languageKey;
    }
}

TEST(EvdevKeysTest, TableLeadsOnlyToNamedKeysAndCoversTheKeyboard) {
    std::set<KeyCode> reached;
    for (const EvdevKey& key : EvdevKeys()) {
        const KeyInfo* row = KeyInfoOf(key.keyCode);
        ASSERT_NE(row, nullptr) << key.evdevCode;
        EXPECT_NE(row->label, nullptr) << key.evdevCode;
        reached.insert(key.keyCode);
    }
    for (const KeyButton& button : KeyButtonTable)
        EXPECT_TRUE(reached.count(button.keyCode)) << std::hex << button.keyCode;
    for (KeyCode media : MediaKeyCodes)
        EXPECT_TRUE(reached.count(media)) << std::hex << media;
    for (uint32_t unknown : {0u, 84u, 0x300u, 0xFFFFFFFFu})
        EXPECT_EQ(KeyCodeFromEvdev(unknown), kNoKey) << unknown;
}

} // namespace
} // namespace qelvar
