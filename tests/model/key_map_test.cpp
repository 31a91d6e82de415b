/*
 * Tests the conversion between a KeyTable, with one assignment per key slot, and the keyboard's
 * key map, with three bytes per matrix position. Both directions take the factory map, which tells
 * which key sits at a position and what an unchanged key looks like: default assignments encode to
 * the factory bytes, and factory bytes decode to ASSIGN_DEFAULT. The round trip can lose
 * information, since macro ids become list positions and assignments without a form of their own
 * in the map come back as disabled or default.
 */
#include "model/key_map.h"

#include "model/key_conversions.h"
#include "virtualkb/virtual_keyboard.h"

#include <gtest/gtest.h>

namespace qelvar {
namespace {

constexpr uint16_t kA = 0x01E;

struct Fixture {
    std::vector<uint8_t> factory = BuildFactoryKeyMap(VirtualKeyboardConfig::Model126());
    std::vector<MacroRecord> macros{MacroRecord{u"one", 1, 0, 7, {}},
                                    MacroRecord{u"two", 1, 0, 3, {}},
                                    MacroRecord{u"three", 1, 0, 5, {}}};
    // Finds the matrix position whose factory entry names the key. The result is used as a byte
    // offset after multiplying by 3, so the code passed in must be one the factory map holds.
    size_t PositionOf(uint16_t keyCode) const {
        for (size_t i = 0; i < 126; ++i)
            if (KeyCodeFromKeyMapEntry({factory[i * 3], factory[i * 3 + 1], factory[i * 3 + 2]}) ==
                keyCode)
                return i;
        return SIZE_MAX;
    }
};

TEST(KeyMap, FactoryKeysNameTheKeysOfTheKeyButtonTable) {
    Fixture f;
    for (const auto& row : KeyButtonTable) {
        size_t at = size_t(row.matrixPosition) * 3;
        EXPECT_EQ(KeyCodeFromKeyMapEntry({f.factory[at], f.factory[at + 1], f.factory[at + 2]}),
                  row.keyCode)
            << "button " << row.buttonId;
    }
    // The last byte is the extra key's number counted from 1: number 9 is code 0x200 + 8, which is
    // index 256 + 8 = 264.
    EXPECT_EQ(KeyCodeFromKeyMapEntry({6, 0xA2, 9}), 0x208);
    EXPECT_EQ(KeyCodeToIndex(0x208), 264);
}

TEST(KeyMap, AllDefaultTablesEncodeToTheFactoryMap) {
    for (auto model : {VirtualKeyboardConfig::Model126(), VirtualKeyboardConfig::Model128()}) {
        auto factory = BuildFactoryKeyMap(model);
        KeyTable table;
        ResetKeyTable(table);
        EXPECT_EQ(EncodeKeyMap(table, {}, factory.data(), model.keyCount, model.keyMapSize),
                  factory);
    }
}

TEST(KeyMap, AssignmentsEncodeAndDecodeAsTheKeyboardStoresThem) {
    Fixture f;
    // Modifiers go out as one bit under sub 1: 0x15C gives 0x80, bit 7 of the HID modifier byte.
    // Other keys go out under sub 2 as a usage. Media usages are stored low byte first, so 0x0E2
    // becomes 0xE2, 0x00. Macro id 5 is the third record of the fixture, so it is written as
    // position 2 and read back as 3.
    struct Case {
        KeyAssignment assignment;
        KeyMapEntry entry;
        KeyAssignment decoded; // type and value read back
    } cases[] = {
        {{ASSIGN_KEY, 0, 0x15C}, {2, 1, 0x80}, {ASSIGN_KEY, 0, 0x15C}},
        {{ASSIGN_KEY, 0, 0x030}, {2, 2, 0x05}, {ASSIGN_KEY, 0, 0x030}},
        {{ASSIGN_KEY, 0, 0x120}, {2, 2, 0xCD}, {ASSIGN_KEY, 0, 0x120}},
        {{ASSIGN_KEY, 0, 0x171}, {1, 1, 1}, {ASSIGN_KEY, 0, 0x171}},
        {{ASSIGN_KEY, 0, 0x162}, {1, 5, 0xFF}, {ASSIGN_KEY, 0, 0x162}},
        {{ASSIGN_KEY, 0, 0x054}, {2, 2, 0x00}, {ASSIGN_DISABLED, 0, 0}}, // no usage
        {{ASSIGN_MEDIA, 0, 7}, {3, 0xE2, 0x00}, {ASSIGN_MEDIA, 0, 7}},
        {{ASSIGN_MACRO, 0, 5}, {5, 1, 2}, {ASSIGN_MACRO, 0, 3}}, // ids become positions + 1
        {{ASSIGN_MACRO, 0, 99}, {5, 1, 0}, {ASSIGN_MACRO, 0, 1}},
        {{ASSIGN_STOP_MACRO, 0, 0}, {5, 2, 0}, {ASSIGN_STOP_MACRO, 0, 0}},
        {{ASSIGN_FUNCTION, 0, 4}, {5, 5, 4}, {ASSIGN_FUNCTION, 0, 4}},
        {{ASSIGN_DISABLED, 0, 0}, {0, 0, 0}, {ASSIGN_DISABLED, 0, 0}},
        {{ASSIGN_TEXT, 0, 12}, {0, 0, 0}, {ASSIGN_DISABLED, 0, 0}},
        {{ASSIGN_PROGRAM, 0, 12}, {2, 2, 0x04}, {ASSIGN_DEFAULT, 0, 0}},
        {{9, 0, 1}, {2, 2, 0x04}, {ASSIGN_DEFAULT, 0, 0}},
    };
    const size_t pos = f.PositionOf(kA);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.assignment.type << " value " << c.assignment.value);
        KeyTable table;
        ResetKeyTable(table);
        table.entries[KeyCodeToIndex(kA)] = c.assignment;
        // 378 is the map size in bytes, 126 keys of three bytes.
        auto map = EncodeKeyMap(table, f.macros, f.factory.data(), 126, 378);
        EXPECT_EQ((KeyMapEntry{map[pos * 3], map[pos * 3 + 1], map[pos * 3 + 2]}), c.entry);
        KeyTable decoded;
        DecodeKeyMap(map.data(), f.factory.data(), 126, decoded);
        const KeyAssignment& got = decoded.entries[KeyCodeToIndex(kA)];
        EXPECT_EQ(got.type, c.decoded.type);
        EXPECT_EQ(got.value, c.decoded.value);
        // Every other key reads back as its own function.
        size_t others = 0;
        // Counts changed slots other than A over the whole table, so an entry decoded into the
        // wrong slot is noticed too.
        for (size_t s = 0; s < kKeyTableSlots; ++s)
            others += s != KeyCodeToIndex(kA) && decoded.entries[s].type != ASSIGN_DEFAULT;
        EXPECT_EQ(others, 0u);
    }
}

TEST(KeyMap, EntriesTheComputerCannotReadDecodeAsDisabled) {
    Fixture f;
    const size_t pos = f.PositionOf(kA);
    // The first entry is media usage 0x1234, which no media function has. Such an entry differs
    // from the factory one, so it must not decode as ASSIGN_DEFAULT, which would claim that the
    // key still types A.
    for (KeyMapEntry e : {KeyMapEntry{3, 0x34, 0x12}, KeyMapEntry{1, 1, 8}, KeyMapEntry{4, 0x81, 0},
                          KeyMapEntry{5, 9, 0}, KeyMapEntry{7, 7, 7}}) {
        auto map = f.factory;
        map[pos * 3] = e.kind;
        map[pos * 3 + 1] = e.sub;
        map[pos * 3 + 2] = e.code;
        KeyTable t;
        DecodeKeyMap(map.data(), f.factory.data(), 126, t);
        EXPECT_EQ(t.entries[KeyCodeToIndex(kA)].type, ASSIGN_DISABLED) << int(e.kind);
    }
}

TEST(KeyMap, ExtraKeysAndTheFillerOfTheLargerModel) {
    auto model = VirtualKeyboardConfig::Model128();
    auto factory = BuildFactoryKeyMap(model);
    KeyTable table;
    ResetKeyTable(table);
    table.entries[kExtraKeySlotFirst + 8] = {ASSIGN_KEY, 0, 0x01E, 0, 0}; // G9 types A
    auto map = EncodeKeyMap(table, {}, factory.data(), model.keyCount, model.keyMapSize);
    EXPECT_EQ((KeyMapEntry{map[125 * 3], map[125 * 3 + 1], map[125 * 3 + 2]}),
              (KeyMapEntry{2, 2, 0x04}));
    // 128 keys of three bytes end at byte 384; the bytes after that belong to no key and have to
    // pass through encoding unchanged.
    EXPECT_TRUE(std::equal(map.begin() + 384, map.end(), factory.begin() + 384));
    KeyTable decoded;
    DecodeKeyMap(map.data(), factory.data(), model.keyCount, decoded);
    EXPECT_EQ(decoded.entries[kExtraKeySlotFirst + 8].type, ASSIGN_KEY);
    // The assignment went in with aux 0, so decoding fills it in from the slot: 0x300 plus key
    // number 9 here, 0x1300 plus number 1 in the second set.
    EXPECT_EQ(decoded.entries[kExtraKeySlotFirst + 8].aux, 0x309);
    EXPECT_EQ(decoded.entries[kExtraKeySlotSecond].aux, 0x1301);
}

} // namespace
} // namespace qelvar
