/*
 * Checks the two binary forms of macros: an area holding a whole list behind a 16-byte header and
 * a table of offsets, and a fixed-size record for one macro. The caller computes the area's size
 * first and passes it to the encoder as the room available. The decoder takes the macro count from
 * its caller and returns those macros that it could read.
 */
#include "model/macro_area.h"

#include <gtest/gtest.h>

#include <random>

namespace qelvar {
namespace {

constexpr uint16_t kA = 0x01E;

MacroRecord Ab() {
    MacroRecord m;
    m.name = u"ab";
    m.cycles = 1;
    m.id = 1;
    // The delay 15 is no multiple of the 10 ms unit, so the round trip gives back 10.
    m.actions = {{15, kA, kActionPress}, {0, kA, kActionRelease}};
    return m;
}

TEST(MacroArea, TheAbExampleEncodesByteForByte) {
    std::vector<MacroRecord> list{Ab()};
    MacroAreaSizes s = MacroAreaSize(list);
    // The sizes differ by 4 bytes: the two UTF-16 units of "ab".
    EXPECT_EQ(s.withoutNames, 30u);
    EXPECT_EQ(s.withNames, 34u);
    const std::vector<uint8_t> expected = {0xAA, 0x55, 0x22, 0x00, 0x01, 0x00, 0x01, 0x00, 0,
                                           0,    0,    0,    0,    0,    0,    0,    0x12, 0x00,
                                           0x02, 0x00, 0x01, 0x02, 0x01, 0xA0, 0x02, 0x04, 0x00,
                                           0x20, 0x02, 0x04, 0x61, 0x00, 0x62, 0x00};
    EXPECT_EQ(EncodeMacroArea(list, s.withNames, true), expected);

    auto back = DecodeMacroArea(expected.data(), expected.size(), 1, "Macro ");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, u"ab");
    EXPECT_EQ(back[0].actions[0].delay, 10u); // units of 10 ms
    EXPECT_EQ(back[0].actions[0].keyCode, kA);
    EXPECT_EQ(back[0].actions[1].state, kActionRelease);
}

TEST(MacroArea, EmptyListNamelessAreaAndLimits) {
    EXPECT_EQ(EncodeMacroArea({}, 16, true),
              (std::vector<uint8_t>{0xAA, 0x55, 0x10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<MacroRecord> list{Ab(), Ab()};
    list[1].actions = {{40000, 0x171, kActionPress},
                       {12345, 0x162, kActionRelease},
                       {0, 0x15C, kActionPress},
                       {0, 0x15F, kActionRelease}};
    auto area = EncodeMacroArea(list, MacroAreaSize(list).withoutNames, false);
    ASSERT_FALSE(area.empty());
    EXPECT_EQ(area[6], 0); // names left out
    auto back = DecodeMacroArea(area.data(), area.size(), 2, "Macro ");
    ASSERT_EQ(back.size(), 2u);
    // Without stored names the decoder builds them from the prefix and the one-based position. The
    // id follows the position too: both macros went in with id 1.
    EXPECT_EQ(back[0].name, u"Macro 1");
    EXPECT_EQ(back[1].name, u"Macro 2");
    EXPECT_EQ(back[1].id, 2);
    EXPECT_EQ(back[1].actions[0], (MacroAction{40000, 0x171, kActionPress}));
    // The rest below 10 ms is cut off, not rounded: 12345 becomes 1234 units, then 12340.
    EXPECT_EQ(back[1].actions[1], (MacroAction{12340, 0x162, kActionRelease}));
    EXPECT_EQ(back[1].actions[2].keyCode, 0x15C); // a modifier as its bit
    EXPECT_EQ(back[1].actions[3].keyCode, 0x15F); // Sleep, a system-control usage
    // One byte too little room gives an empty result, not a shortened area.
    EXPECT_TRUE(EncodeMacroArea(list, MacroAreaSize(list).withoutNames - 1, false).empty());
}

TEST(MacroArea, DamagedAreasKeepOnlyTheMacrosThatLieInside) {
    std::vector<MacroRecord> list{Ab(), Ab(), Ab()};
    // Header and three two-byte offsets take 22 bytes and each macro takes 16, so the blocks start
    // at 22, 38 and 54 and the area ends at 70. Cutting off 3 bytes therefore hurts the third
    // block alone.
    auto area = EncodeMacroArea(list, MacroAreaSize(list).withNames, true);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // Ids expected to survive. They follow the place in the table, so a dropped macro leaves a
        // gap.
        std::vector<uint16_t> ids;
    } cases[] = {
        {"second offset beyond the end", [](auto& a) { a[18] = 0xFF; }, {1, 3}},
        {"second offset into the header", [](auto& a) { a[18] = 4, a[19] = 0; }, {1, 3}},
        {"third block cut short", [](auto& a) { a.resize(a.size() - 3); }, {1, 2}},
        {"too many actions", [](auto& a) { a[16 + 6 + 1] = 0x10; }, {2, 3}},
        {"name too long", [](auto& a) { a[16 + 6 + 3] = 250; }, {2, 3}},
        {"count larger than the table", [](auto& a) { a[4] = 200; }, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto damaged = area;
        c.damage(damaged);
        // The count comes from the damaged header, so the last case asks for 200 macros. Decoding
        // the header takes no length; the shortest area here still has 67 bytes.
        auto back = DecodeMacroArea(damaged.data(), damaged.size(),
                                    MacroAreaHeader::Decode(damaged.data()).count, "M");
        std::vector<uint16_t> ids;
        for (const auto& m : back)
            ids.push_back(m.id);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(MacroArea, RandomAreasNeverReadOutside) {
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> area(rng() % 300);
        // Forcing about a quarter of the bytes to zero makes small two-byte values, and so offsets
        // that fall inside the area, more frequent.
        for (auto& b : area)
            b = uint8_t(rng() % 4 == 0 ? 0 : rng());
        auto back = DecodeMacroArea(area.data(), area.size(), rng() % 200, "M");
        EXPECT_LE(back.size(), MACRO_MAX_COUNT);
        for (const auto& m : back) {
            EXPECT_LE(m.actions.size(), MACRO_MAX_ACTIONS);
            EXPECT_LE(m.name.size(), MACRO_NAME_MAX);
        }
    }
}

TEST(MacroRecord, FileFormRoundTripsAndRejectsBrokenRecords) {
    MacroRecord m = Ab();
    m.SetNameUtf8("Grüße \xF0\x9F\x8E\xAE"); // a character outside the basic plane
    m.newMacroFlag = 0;
    // Neither record function takes a length, so the buffer must have the full MACRO_RECORD_SIZE.
    std::vector<uint8_t> bytes(MACRO_RECORD_SIZE);
    EncodeMacroRecord(m, bytes.data());
    MacroRecord back;
    ASSERT_TRUE(DecodeMacroRecord(bytes.data(), back));
    EXPECT_EQ(back, m);
    EXPECT_EQ(back.NameUtf8(), "Grüße \xF0\x9F\x8E\xAE");

    auto noTerminator = bytes;
    std::fill(noTerminator.begin(), noTerminator.begin() + 500, 0x41);
    EXPECT_FALSE(DecodeMacroRecord(noTerminator.data(), back));
    auto tooMany = bytes;
    // The count is stored low byte first: 0xA1 + 0x0F * 256 = 4001.
    tooMany[508] = 0xA1, tooMany[509] = 0x0F; // 4001 actions
    EXPECT_FALSE(DecodeMacroRecord(tooMany.data(), back));

    MacroRecord longName;
    longName.SetNameUtf8(std::string(300, 'x'));
    EXPECT_EQ(longName.name.size(), MACRO_NAME_MAX);
}

} // namespace
} // namespace qelvar
