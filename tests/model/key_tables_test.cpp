// Consistency checks across the key identity tables: a wrong number in one table shows up as a
// disagreement with another.
#include "model/key_conversions.h"
#include "model/key_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace qelvar {
namespace {

TEST(KeyTablesTest, RowsWithoutAKeyAreEmpty) {
    int filled = 0;
    for (const KeyInfo& row : KeyInfoTable) {
        if (!row.label) {
            EXPECT_EQ(row.assignableIndex, kNotAssignable);
            EXPECT_EQ(row.languageKey, nullptr);
            EXPECT_EQ(row.mappingCode, 0);
            continue;
        }
        ++filled;
        EXPECT_NE(row.assignableIndex, kNotAssignable) << row.label;
    }
    EXPECT_EQ(filled, 157);
    EXPECT_EQ(KeyInfoTable[0].label, nullptr); // row 0 is the empty row
}

TEST(KeyTablesTest, EveryAssignableKeyOfTheMacroListHasANamedRow) {
    // The macro editor offers assignable indices 0..105 (0x00..0x69).
    for (uint16_t index = 0; index <= 0x69; ++index) {
        KeyCode code = KeyCodeFromAssignable(index);
        ASSERT_NE(code, 0) << index;
        EXPECT_NE(KeyInfoOf(code)->languageKey, nullptr) << index;
    }
}

TEST(KeyTablesTest, KeyButtonsAreDistinctNamedKeys) {
    std::set<uint16_t> ids, positions, codes;
    for (const KeyButton& b : KeyButtonTable) {
        EXPECT_TRUE(ids.insert(b.buttonId).second) << b.buttonId;
        EXPECT_TRUE(positions.insert(b.matrixPosition).second) << b.buttonId;
        EXPECT_TRUE(codes.insert(b.keyCode).second) << b.buttonId;
        EXPECT_LT(b.matrixPosition, 126) << b.buttonId;
        EXPECT_NE(b.matrixPosition, kFnMatrixPosition) << b.buttonId;
        const KeyInfo* row = KeyInfoOf(b.keyCode);
        ASSERT_NE(row, nullptr) << b.buttonId;
        EXPECT_NE(row->languageKey, nullptr) << b.buttonId;
        bool inRange =
            (b.buttonId >= 1010 && b.buttonId <= 1120) || b.buttonId == 1199 || b.buttonId == 1200;
        EXPECT_TRUE(inRange) << b.buttonId;
    }
    for (uint16_t id : ExtraKeyIds)
        EXPECT_EQ(ids.count(id), 0u) << id;
}

TEST(KeyTablesTest, VirtualKeyTableAgreesWithTheRows) {
    // Each VkTable entry leads to a row that names the virtual key as its VK or VK2, except the
    // entries that hold mapping codes and the generic modifier codes.
    const std::set<uint8_t> exceptions = {0x10, 0x11, 0x12, 0x8B, 0x8C, 0x9C, 0x9D};
    int entries = 0;
    for (size_t vk = 0; vk < VkTable.size(); ++vk) {
        uint8_t index = VkTable[vk].keyIndex;
        if (index == 0)
            continue;
        ++entries;
        if (exceptions.count(uint8_t(vk)))
            continue;
        const KeyInfo& row = KeyInfoTable[index];
        EXPECT_TRUE(row.vk == vk || row.vk2 == vk) << std::hex << vk;
    }
    EXPECT_EQ(entries, 138);
}

TEST(KeyTablesTest, MediaUsagesNameTheSameKeysAsTheConsumerRows) {
    for (const MediaUsage& media : MediaUsageTable) {
        KeyCode code = KeyCodeFromUsage(kPageConsumer, media.usage);
        ASSERT_NE(code, 0) << media.languageKey;
        EXPECT_STREQ(KeyInfoOf(code)->languageKey, media.languageKey);
    }
    for (size_t n = kConsumerUsageCount; n < ConsumerUsageTable.size(); ++n)
        EXPECT_EQ(ConsumerUsageTable[n], 0) << n;
}

} // namespace
} // namespace qelvar
