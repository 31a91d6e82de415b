// The keyboard's lighting: the 44-byte device state block, one 42-byte lighting record per
// profile, the per-key colour table, and LightingModel, the in-memory mirror the lighting panel
// edits. Every write goes to the keyboard at once, framed by BeginConfig/EndConfig.
#pragma once

#include "device/device_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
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

constexpr size_t kProfileCount = 3;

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
constexpr uint8_t kMaxReportRate = 3;

// The first 35 bytes written when a profile's lighting is restored to its defaults.
constexpr size_t kLightingResetSize = 35;
extern const std::array<uint8_t, kLightingResetSize> kLightingResetRecord;

// Per-key colours of the three profiles: key k of profile p at p * 512 + k * 3 (R, G, B).
struct KeyColourTable {
    static constexpr size_t kBankSize = 512;
    static constexpr size_t kKeysPerChunk = 18;
    static constexpr size_t kChunks = 8; // 144 key slots, whatever the key count
    std::array<uint8_t, kProfileCount * kBankSize> bytes{};

    Colour Get(int profile, int key) const;
    void Set(int profile, int key, Colour c);
};

// Matrix positions that stand for several buttons in the colour table.
constexpr int kExtraKeysColourPosition = 125;
constexpr int kFnColourPosition = 110;

// The keyboard's active profile: the cached value, else byte 10 of the state block (cached);
// -1 when it cannot be read.
int GetActiveProfile();
// Makes p the active profile (ignored for p < 0); the cache becomes -1 when the write fails.
void SetActiveProfile(int profile);

struct FieldWrite {
    size_t offset;
    std::vector<uint8_t> bytes;
};

class LightingModel {
public:
    DeviceStateBlock stateBlock;
    std::array<LightingRecord, kProfileCount> records{};
    std::array<bool, kProfileCount> recordLoaded{}; // by the last LoadLightingModel
    int currentProfile = 0;                         // the profile the panel shows and writes

    // Decoded fields of the current profile's record.
    uint8_t mode = 0;
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t direction = 0;
    bool multicolour = false;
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

    KeyColourTable keyColours;
    bool lightingView = false;
    std::string settingsFile; // the per-user settings file holding the lighting-view flag

    std::vector<uint8_t> SupportedModes() const { return stateBlock.SupportedModes(); }
    bool SupportsMode(uint8_t code) const;

    // Reads the state block and the three records and decodes the current profile's record.
    // `fullReload` (at an arrival) sets the lighting-view flag from the settings file; other
    // reloads only ever set it. Returns 0, or -1 when the state block cannot be read.
    int LoadLightingModel(bool fullReload);
    // Decodes records[currentProfile] into the fields above.
    void DecodeCurrentRecord();

    // Field writes of the current profile's record, all in one begin/end frame. Returns the
    // first failing result, or 1.
    int WriteLightingField(size_t offset, const uint8_t* bytes, size_t n);
    int WriteLightingFields(std::initializer_list<FieldWrite> fields);
    int WriteLightingReset();
    // One key's colour of the current profile, and the whole table of the current profile.
    int SendKeyColour(int key, Colour c);
    int SendKeyColourTable();
};

} // namespace qelvar
