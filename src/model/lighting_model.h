// LightingModel: the in-memory mirror of the keyboard's lighting that the lighting panel edits,
// as plain state: the state block, the three lighting records with the decoded fields of the
// panel's current profile, the per-key colour table, the lighting-view flag and the state of the
// user lighting mode. Reading and writing the keyboard is lighting_writer.h's job.
#pragma once

#include "model/lighting_record.h"

#include <array>
#include <vector>

namespace qelvar {

// The user lighting mode: per-key colours painted by hand.
constexpr uint8_t kUserLightingMode = 20;
constexpr int kUserModeCount = 10;
constexpr int kToolPaintColour = 0; // keys are painted with the paint colour
constexpr int kToolBaseColour = 1;  // keys are painted with the base colour

// One user mode's tool and colours.
struct UserModeSettings {
    int tool = kToolPaintColour;
    Colour baseColour = 0;
    Colour paintColour = 0;
    bool operator==(const UserModeSettings&) const = default;
};

struct LightingModel {
    DeviceStateBlock stateBlock;
    std::array<LightingRecord, kProfileCount> records{};
    std::array<bool, kProfileCount> recordLoaded{}; // by the last load
    int currentProfile = 0; // the profile the panel shows and writes, not necessarily active
    LightingFields fields;  // of the current profile's record

    KeyColourTable keyColours;
    bool lightingView = false;

    // The user mode of the current profile, and per profile and key the flag of keys painted
    // with the base colour.
    int userModeIndex = 0;
    UserModeSettings userMode;
    std::array<std::array<bool, KeyColourTable::kKeySlots>, kProfileCount> baseFlags{};

    std::vector<uint8_t> SupportedModes() const { return stateBlock.SupportedModes(); }
    bool SupportsMode(uint8_t code) const { return stateBlock.SupportsMode(code); }
    bool SupportsUserModes() const { return SupportsMode(kUserLightingMode); }

    size_t CurrentSlot() const { return ProfileSlot(currentProfile); }
    LightingRecord& CurrentRecord() { return records[CurrentSlot()]; }
    const LightingRecord& CurrentRecord() const { return records[CurrentSlot()]; }
    // Decodes the current profile's record into `fields`.
    void DecodeCurrentRecord() { DecodeLightingRecord(CurrentRecord(), fields); }

    // The stored lighting-view setting: a reload at an arrival takes it as it is, every other
    // reload only ever switches the view on.
    void TakeLightingViewSetting(bool storedOn, bool fullReload);

    bool BaseFlag(int profile, int key) const;
    void SetBaseFlag(int profile, int key, bool base);
};

} // namespace qelvar
