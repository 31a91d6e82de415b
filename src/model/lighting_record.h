// The byte layouts of the keyboard's lighting: the 44-byte device state block, one 42-byte
// lighting record per profile and the per-key colour table, with the decoding of a record into
// the fields the lighting panel shows. No device access here (see lighting_writer.h).
#pragma once

#include "device/device_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelvar {

// Colours in memory: 0x00BBGGRR (red in the low byte). On the wire and in files: R, G, B.
using Colour = uint32_t;
constexpr Colour MakeColour(uint8_t r, uint8_t g, uint8_t b) {
    return Colour(r) | Colour(g) << 8 | Colour(b) << 16;
}
constexpr uint8_t Red(Colour c) {
    return uint8_t(c);
}
constexpr uint8_t Green(Colour c) {
    return uint8_t(c >> 8);
}
constexpr uint8_t Blue(Colour c) {
    return uint8_t(c >> 16);
}
constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kRed = MakeColour(255, 0, 0);

constexpr size_t kProfileCount = 3;
// A profile index as an array index: anything outside 0..2 counts as 0.
constexpr size_t ProfileSlot(int profile) {
    return profile >= 0 && profile < int(kProfileCount) ? size_t(profile) : 0;
}

struct DeviceStateBlock {
    static constexpr size_t kSize = kDeviceStateBlockSize;
    static constexpr size_t kActiveProfile = kStateBlockActiveProfileByte;
    static constexpr size_t kCapacityUnits = kStateBlockMacroCapacityByte;
    static constexpr size_t kModes = 12;
    static constexpr size_t kModeSlots = 32;

    std::array<uint8_t, kSize> bytes{};

    uint8_t ActiveProfile() const { return bytes[kActiveProfile]; }
    uint8_t CapacityUnits() const { return bytes[kCapacityUnits]; }
    // The non-zero mode codes, in block order.
    std::vector<uint8_t> SupportedModes() const;
    bool SupportsMode(uint8_t code) const;
    void ClearModes();
};

// One profile's lighting record. Every field is a byte, so the struct is the wire layout.
struct LightingRecord {
    uint8_t mode;
    uint8_t brightness;
    uint8_t speed;
    uint8_t direction; // 255 first direction, anything else the second
    uint8_t multicolour;
    uint8_t colour[3];
    uint8_t reserved8[7];
    uint8_t reportRate;
    uint8_t reserved16;
    uint8_t presetColour;
    uint8_t mode7Option;
    uint8_t triggerType;
    uint8_t reserved20[5];
    uint8_t colour2[3];
    uint8_t colour2Multicolour;
    uint8_t reserved29;
    uint8_t colour3[3];
    uint8_t colour3Multicolour;
    uint8_t reserved34[8];

    uint8_t* Bytes() { return &mode; }
    const uint8_t* Bytes() const { return &mode; }
};
static_assert(sizeof(LightingRecord) == 42);

// Offsets of the fields inside a record, for field writes.
enum LightingField : uint8_t {
    FIELD_MODE = 0,
    FIELD_BRIGHTNESS = 1,
    FIELD_SPEED = 2,
    FIELD_DIRECTION = 3,
    FIELD_MULTICOLOUR = 4,
    FIELD_COLOUR = 5,
    FIELD_REPORT_RATE = 15,
    FIELD_PRESET_COLOUR = 17,
    FIELD_MODE7_OPTION = 18,
    FIELD_TRIGGER_TYPE = 19,
    FIELD_COLOUR2 = 25,
    FIELD_COLOUR2_MULTICOLOUR = 28,
    FIELD_COLOUR3 = 30,
    FIELD_COLOUR3_MULTICOLOUR = 33,
};
constexpr size_t kLightingRecordSize = sizeof(LightingRecord);
constexpr uint8_t kDirectionFirst = 255;
constexpr uint8_t kDirectionSecond = 0;
constexpr uint8_t kMaxReportRate = 3;
constexpr uint8_t kPresetColourCount = 4; // red, yellow, green, blue

// The first 35 bytes written when a profile's lighting is restored to its defaults.
constexpr size_t kLightingResetSize = 35;
extern const std::array<uint8_t, kLightingResetSize> kLightingResetRecord;

// Copies bytes into a record at a field offset; false (and nothing copied) when they do not fit.
bool SetRecordBytes(LightingRecord& record, size_t offset, const uint8_t* bytes, size_t n);
// R, G, B of a colour, as a record and the key colour table store it.
std::array<uint8_t, 3> ColourBytes(Colour c);

// The fields of one record as the lighting panel shows them.
struct LightingFields {
    uint8_t mode = 0;
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t direction = 0;
    bool multicolour = false;
    // The main colour as read, as last chosen in a mode colour button, and as shown.
    Colour colourRead = 0, colourChosen = 0, colourShown = 0;
    uint8_t reportRate = 0;
    uint8_t presetColour = 0;
    uint8_t mode7Option = 0;
    uint8_t triggerType = 0;
    bool triggerComplement = true;
    Colour colour2 = 0;
    bool colour2Multicolour = false;
    Colour colour3 = 0;
    bool colour3Multicolour = false;
};

// Decodes a record into `fields`. The mode-7 option and the trigger type keep their previous
// values when the record holds none of their valid values; the report rate is at most 3.
void DecodeLightingRecord(const LightingRecord& record, LightingFields& fields);

// Per-key colours of the three profiles: key k of profile p at p * 512 + k * 3 (R, G, B).
struct KeyColourTable {
    static constexpr size_t kBankSize = 512;
    static constexpr size_t kKeysPerChunk = 18;
    static constexpr size_t kChunkBytes = kKeysPerChunk * 3;
    static constexpr size_t kChunks = 8; // 144 key slots, whatever the key count
    static constexpr int kKeySlots = int(kBankSize / 3);
    std::array<uint8_t, kProfileCount * kBankSize> bytes{};

    // Black for a profile or key outside the table.
    Colour Get(int profile, int key) const;
    // Ignored for a profile or key outside the table.
    void Set(int profile, int key, Colour c);
    const uint8_t* Bank(int profile) const {
        return bytes.data() + ProfileSlot(profile) * kBankSize;
    }
};

// Matrix positions that stand for several buttons in the colour table.
constexpr int kExtraKeysColourPosition = 125;
constexpr int kFnColourPosition = 110;

} // namespace qelvar
