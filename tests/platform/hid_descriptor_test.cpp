/*
 * Checks the parser that turns a HID report descriptor into top-level collections, and the lookups
 * that use a parsed collection to read usages and values out of a report. Each lookup gets a view
 * of the report: its bytes, its length and whether a report ID comes first. Fixture files supply
 * real descriptors, short hand-made ones cover signed, very wide and malformed input, and a random
 * run checks that damage does no harm.
 */
#include "platform/hid_descriptor.h"

#include "support/fake_transport.h"

#include <gtest/gtest.h>

#include <random>

namespace qelvar {
namespace {

using test::LoadHexFixture;

// Lengths are in bytes and include the report ID where IDs are used: the first keyboard below
// reads 8 bytes, the second, with IDs, 9. A 0 means that the collection has no report of that
// type.
struct Tlc {
    uint16_t page, usage, in, out, feature;
};

struct FixtureCase {
    const char* file;
    bool usesIds;
    std::vector<Tlc> collections;
};

// Top-level collections and the longest report of each type, as hidraw reads and writes them.
const FixtureCase kFixtures[] = {
    {"keyboard_logitech_c534_boot.hex", false, {{0x0001, 0x0006, 8, 1, 0}}},
    {"keyboard_apple_wireless_05ac_0256.hex",
     true,
     {{0x0001, 0x0006, 9, 2, 0}, {0x000c, 0x0001, 2, 0, 0}, {0x000c, 0x0001, 2, 0, 4}}},
    {"keyboard_ite_06cb_2968_composite.hex",
     true,
     {{0xff85, 0x0095, 0, 0, 17},
      {0x0001, 0x0006, 9, 2, 0},
      {0x000c, 0x0001, 3, 0, 0},
      {0x0001, 0x000c, 2, 0, 0},
      {0x0088, 0x0001, 3, 0, 0},
      {0x0001, 0x0080, 2, 0, 0}}},
    {"mouse_logitech_m557_046d_b010_composite.hex",
     true,
     {{0x0001, 0x0002, 7, 0, 0},
      {0x000c, 0x0001, 2, 0, 0},
      {0xff00, 0x0001, 7, 7, 0},
      {0xff00, 0x0002, 20, 20, 0},
      {0x0001, 0x0006, 9, 2, 0},
      {0x000c, 0x0001, 2, 0, 0}}},
    {"mouse_razer_1532_00a3.hex", false, {{0x0001, 0x0002, 8, 0, 90}}},
    {"mouse_xiaomi_2717_003b.hex", true, {{0x0001, 0x0002, 4, 0, 0}, {0x000c, 0x0001, 2, 0, 0}}},
    {"vendor_qmk_raw_hid_ff60.hex", false, {{0xff60, 0x0061, 32, 32, 0}}},
    {"vendor_steam_controller_ff00.hex", false, {{0xff00, 0x0001, 64, 64, 64}}},
    {"vendor_plantronics_blackwire3220_ffa0.hex", true, {{0xffa0, 0x0003, 33, 33, 3}}},
    {"headset_jabra_link380c_composite.hex",
     true,
     {{0x000b, 0x0005, 3, 3, 0}, {0xff00, 0x0001, 63, 63, 2}, {0x000c, 0x0001, 3, 0, 0}}},
    {"gamepad_xbox_045e_02ff.hex", false, {{0x0001, 0x0005, 15, 0, 0}}},
    {"gamepad_switch_pro_usb.hex", true, {{0x0001, 0x0004, 64, 64, 0}}},
    {"joystick_saitek_06a3_ff0d_pid.hex", true, {{0x0001, 0x0004, 7, 9, 4}}},
    {"digitizer_elan_04f3_2a49_usi_pen.hex",
     true,
     {{0x000d, 0x0004, 42, 0, 257},
      {0x01ff, 0x0001, 65, 0, 0},
      {0xff00, 0x0001, 0, 33, 0},
      {0xff00, 0x0001, 0, 19, 4},
      {0xff01, 0x0001, 20, 0, 0},
      {0x000d, 0x0002, 23, 0, 14},
      {0xff00, 0x0081, 32, 0, 0}}},
    {"tablet_xppen_artist_pro16gen2_28bd_095b.hex", true, {{0x000d, 0x0002, 10, 0, 0}}},
};

TEST(HidDescriptor, RealDescriptorsGiveTheirCollectionsAndReportLengths) {
    for (const auto& c : kFixtures) {
        SCOPED_TRACE(c.file);
        auto bytes = LoadHexFixture(c.file);
        // An empty descriptor parses without error, so a fixture that gave no bytes has to be
        // caught here.
        ASSERT_FALSE(bytes.empty());
        HidDescriptor d;
        EXPECT_TRUE(ParseHidDescriptor(bytes.data(), bytes.size(), d));
        EXPECT_EQ(d.usesReportIds, c.usesIds);
        // The loop indexes both lists with the same i, so the sizes must agree before it starts.
        ASSERT_EQ(d.collections.size(), c.collections.size());
        for (size_t i = 0; i < c.collections.size(); ++i) {
            const auto& got = d.collections[i];
            const auto& want = c.collections[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(got.usagePage, want.page);
            EXPECT_EQ(got.usage, want.usage);
            EXPECT_EQ(got.ReportLength(HidReportType::Input), want.in);
            EXPECT_EQ(got.ReportLength(HidReportType::Output), want.out);
            EXPECT_EQ(got.ReportLength(HidReportType::Feature), want.feature);
        }
    }
}

TEST(HidDescriptor, BootKeyboardReportGivesItsKeysAndModifiers) {
    auto bytes = LoadHexFixture("keyboard_logitech_c534_boot.hex");
    HidDescriptor d;
    ASSERT_TRUE(ParseHidDescriptor(bytes.data(), bytes.size(), d));
    const auto& kb = d.collections[0];
    // Left Shift and right Alt held, keys A and Z down.
    const uint8_t report[8] = {0x42, 0, 0x04, 0x1D, 0, 0, 0, 0};
    std::vector<uint16_t> usages;
    ASSERT_EQ(HidGetUsages(kb, HidReportType::Input, 0x07, {report, 8, false}, usages, 16),
              HidStatus::Success);
    // 0x42 has bits 1 and 6 set, giving 0xE0 + 1 and 0xE0 + 6. The key array follows, and its zero
    // slots yield nothing.
    EXPECT_EQ(usages, (std::vector<uint16_t>{0xE1, 0xE6, 0x04, 0x1D}));
    EXPECT_EQ(HidGetUsages(kb, HidReportType::Input, 0x07, {report, 8, false}, usages, 3),
              HidStatus::BufferTooSmall);
    // The most one report can carry: 8 modifier bits plus 6 array slots.
    EXPECT_EQ(HidMaxUsageListLength(kb, HidReportType::Input, 0x07), 14u);
}

TEST(HidDescriptor, ConsumerArrayReportGivesTheUsageAndNothingWhenReleased) {
    auto bytes = LoadHexFixture("keyboard_ite_06cb_2968_composite.hex");
    HidDescriptor d;
    ASSERT_TRUE(ParseHidDescriptor(bytes.data(), bytes.size(), d));
    // Index 2 is the Consumer page collection of this fixture. Its report is ID 2 followed by a
    // 16-bit usage, low byte first.
    const auto& consumer = d.collections[2];
    const uint8_t mute[3] = {0x02, 0xE2, 0x00};
    const uint8_t released[3] = {0x02, 0x00, 0x00};
    const uint8_t otherReport[3] = {0x03, 0x01, 0x00};
    std::vector<uint16_t> usages;
    EXPECT_EQ(HidGetUsages(consumer, HidReportType::Input, 0x0C, {mute, 3, true}, usages, 4),
              HidStatus::Success);
    EXPECT_EQ(usages, std::vector<uint16_t>{0xE2});
    // The list still holds 0xE2 from the call before; it must be emptied, or a released key would
    // look held.
    HidGetUsages(consumer, HidReportType::Input, 0x0C, {released, 3, true}, usages, 4);
    EXPECT_TRUE(usages.empty());
    EXPECT_EQ(HidGetUsages(consumer, HidReportType::Input, 0x0C, {otherReport, 3, true}, usages, 4),
              HidStatus::IncompatibleReport);
}

TEST(HidDescriptor, SignedValuesAreScaledAndShortReportsRejected) {
    // A mouse with 8-bit relative X and Y (-127..127) on report 2.
    const uint8_t desc[] = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x02, 0x09, 0x30, 0x09, 0x31,
                            0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0};
    HidDescriptor d;
    ASSERT_TRUE(ParseHidDescriptor(desc, sizeof desc, d));
    const auto& mouse = d.collections[0];
    const uint8_t report[3] = {0x02, 0xFB, 0x07}; // X = -5, Y = 7
    uint32_t raw = 0;
    int32_t scaled = 0;
    // The raw value is the field's bits without a sign, 0xFB = 251. Scaling takes the negative
    // logical minimum into account and gives 251 - 256 = -5; with no physical range declared, the
    // logical value is the result.
    ASSERT_EQ(HidGetUsageValue(mouse, HidReportType::Input, 1, 0x30, {report, 3, true}, raw),
              HidStatus::Success);
    EXPECT_EQ(raw, 0xFBu);
    ASSERT_EQ(
        HidGetScaledUsageValue(mouse, HidReportType::Input, 1, 0x30, {report, 3, true}, scaled),
        HidStatus::Success);
    EXPECT_EQ(scaled, -5);
    // Y is the second of two 8-bit values declared by one item, so a wrong bit offset would return
    // X.
    HidGetScaledUsageValue(mouse, HidReportType::Input, 1, 0x31, {report, 3, true}, scaled);
    EXPECT_EQ(scaled, 7);
    EXPECT_EQ(HidGetUsageValue(mouse, HidReportType::Input, 1, 0x38, {report, 3, true}, raw),
              HidStatus::UsageNotFound);

    // 32-bit logical and physical ranges: scaling must not overflow.
    const uint8_t wide[] = {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x09, 0x30, 0x17, 0x00, 0x00, 0x00,
                            0x80, 0x27, 0xFF, 0xFF, 0xFF, 0x7F, 0x37, 0x00, 0x00, 0x00, 0x80, 0x47,
                            0xFF, 0xFF, 0xFF, 0x7F, 0x75, 0x20, 0x95, 0x01, 0x81, 0x02, 0xC0};
    // Both ranges run from -2147483648 to 2147483647. Their span, 4294967295, does not fit a
    // signed 32-bit number. Being equal, they must map the highest value to itself.
    HidDescriptor w;
    ASSERT_TRUE(ParseHidDescriptor(wide, sizeof wide, w));
    const uint8_t top[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    ASSERT_EQ(HidGetScaledUsageValue(w.collections[0], HidReportType::Input, 1, 0x30,
                                     {top, 4, false}, scaled),
              HidStatus::Success);
    EXPECT_EQ(scaled, 0x7FFFFFFF);
    // The full report has 3 bytes with its ID. With 2, the byte for Y is missing and must not be
    // read.
    EXPECT_EQ(HidGetUsageValue(mouse, HidReportType::Input, 1, 0x31, {report, 2, true}, raw),
              HidStatus::InvalidReportLength);
}

TEST(HidDescriptor, MalformedDescriptorsAreRejectedWithoutHarm) {
    const std::vector<std::vector<uint8_t>> bad = {
        {0x05},                               // item cut short
        {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}, // collection never ended
        {0xC0},                               // end without collection
        {0xB4},                               // pop without push
        {0xFE, 0x10, 0x00, 0x01},             // long item longer than the data
        std::vector<uint8_t>(40, 0xA4),       // push beyond the stack
        {0x05, 0x01, 0xA1, 0x01, 0x75, 0xFF, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0xC0}, // huge report
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        HidDescriptor d;
        bool ok = ParseHidDescriptor(bad[i].data(), bad[i].size(), d);
        // The last entry may be accepted or refused. It asks for 65535 fields of 255 bits, about 2
        // MB, and what counts there is the limit below.
        if (i < 6) {
            EXPECT_FALSE(ok);
        }
        // This runs for refused descriptors too, whatever collections they left behind. The extra
        // byte is room for the report ID.
        for (const auto& c : d.collections)
            for (auto len : c.reportLength)
                EXPECT_LE(len, kHidMaxReportBytes + 1);
    }
    // A null pointer is accepted with length 0 and gives success with no collections.
    HidDescriptor empty;
    EXPECT_TRUE(ParseHidDescriptor(nullptr, 0, empty));
    EXPECT_TRUE(empty.collections.empty());
}

// Random bytes and random damage to real descriptors must never read out of bounds (the
// sanitizer build checks that), and every report extraction on what was parsed stays safe.
TEST(HidDescriptor, SurvivesRandomAndDamagedInput) {
    std::mt19937 rng(20261215);
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& c : kFixtures)
        seeds.push_back(LoadHexFixture(c.file));
    uint8_t report[80];
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> input;
        // One round in three is pure noise. The others damage a real descriptor, which stays close
        // enough to valid to get further into the parser.
        if (round % 3 == 0) {
            input.resize(rng() % 200);
            for (auto& b : input)
                b = uint8_t(rng());
        } else {
            input = seeds[rng() % seeds.size()];
            int edits = 1 + int(rng() % 8);
            for (int e = 0; e < edits && !input.empty(); ++e)
                input[rng() % input.size()] = uint8_t(rng());
            // About one damaged input in four is also cut. The + 1 allows the full length and
            // keeps the modulus above zero for an empty input.
            if (rng() % 4 == 0)
                input.resize(rng() % (input.size() + 1));
        }
        HidDescriptor d;
        // The return value plays no part here: collections left by a refused descriptor go through
        // the same lookups.
        ParseHidDescriptor(input.data(), input.size(), d);
        for (auto& b : report)
            b = uint8_t(rng());
        // Lengths from 0 to 79 are drawn without regard to the parsed ones, so the lookups also
        // meet reports that are too short.
        size_t len = rng() % sizeof report;
        for (const auto& c : d.collections) {
            EXPECT_LE(c.fields.size(), kHidMaxFieldsPerCollection);
            std::vector<uint16_t> usages;
            uint32_t raw;
            int32_t scaled;
            for (const auto& f : c.fields) {
                for (const auto& u : f.usages) {
                    // The lookups ask for pages and usages that the parsed fields declare, at both
                    // ends of each range, so they can get past the search to the bits themselves.
                    HidReportView view{report, len, d.usesReportIds};
                    HidGetUsages(c, f.type, u.page, view, usages, 64);
                    HidGetUsageValue(c, f.type, u.page, u.min, view, raw);
                    HidGetScaledUsageValue(c, f.type, u.page, u.max, view, scaled);
                }
            }
        }
    }
}

} // namespace
} // namespace qelvar
