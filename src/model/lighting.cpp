/*
 * Keeps a copy of the keyboard's lighting settings and key colours, and exchanges them with the
 * device. LoadLightingModel reads the state block, then each profile's record, and unpacks the
 * current one into separate fields. Changes go out through the write functions inside WriteGroup,
 * at offsets counted from the current profile's record. The active profile number is cached in the
 * shared device state, where -1 means unknown.
 */
#include "model/lighting.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <cstring>

namespace qelvar {

const std::array<uint8_t, kLightingResetSize> kLightingResetRecord = {
    0x01, 0x04, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}; // the rest is zero

// Zero marks an unused slot and is skipped wherever it stands; the other codes keep their order.
std::vector<uint8_t> DeviceStateBlock::SupportedModes() const {
    std::vector<uint8_t> modes;
    for (size_t i = 0; i < kModeSlots; ++i)
        if (bytes[kModes + i])
            modes.push_back(bytes[kModes + i]);
    return modes;
}

Colour KeyColourTable::Get(int profile, int key) const {
    size_t at = size_t(profile) * kBankSize + size_t(key) * 3;
    if (profile < 0 || profile >= int(kProfileCount) || key < 0 || at + 3 > bytes.size())
        return 0;
    return MakeColour(bytes[at], bytes[at + 1], bytes[at + 2]);
}

void KeyColourTable::Set(int profile, int key, Colour c) {
    size_t at = size_t(profile) * kBankSize + size_t(key) * 3;
    // The key is checked against a single bank, so that a large key number cannot write into the
    // next profile's colours. Key 2, for example, covers bytes 6..8 of its bank.
    if (profile < 0 || profile >= int(kProfileCount) || key < 0 || size_t(key) * 3 + 3 > kBankSize)
        return;
    bytes[at] = Red(c);
    bytes[at + 1] = Green(c);
    bytes[at + 2] = Blue(c);
}

// After the first successful read the answer comes from the cache. A failed read returns -1 and
// stores nothing, so the next call asks the keyboard again.
int GetActiveProfile() {
    int cached = Device().cachedActiveProfile.load();
    if (cached != -1)
        return cached;
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != RESULT_OK)
        return -1;
    Device().cachedActiveProfile = block.ActiveProfile();
    return block.ActiveProfile();
}

void SetActiveProfile(int profile) {
    if (profile < 0)
        return;
    // The block is written back whole, so it is read first to preserve every byte except the
    // profile number.
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != RESULT_OK)
        return;
    block.bytes[DeviceStateBlock::kActiveProfile] = uint8_t(profile);
    if (WriteGroup([&] { return WriteDeviceStateBlock(block.bytes.data()); }) == RESULT_OK)
        Device().cachedActiveProfile = block.ActiveProfile();
    else
        Device().cachedActiveProfile = -1;
}

bool LightingModel::SupportsMode(uint8_t code) const {
    auto modes = SupportedModes();
    return std::find(modes.begin(), modes.end(), code) != modes.end();
}

int LightingModel::LoadLightingModel(bool fullReload) {
    // Clears everything from the mode list on before reading, so a failed read leaves no modes
    // from an earlier load.
    std::fill(stateBlock.bytes.begin() + DeviceStateBlock::kModes, stateBlock.bytes.end(), 0);
    // Reading into a local block means stateBlock is replaced only by a complete reply.
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != RESULT_OK)
        return -1;
    stateBlock = block;
    BeginConfig();
    for (size_t p = 0; p < kProfileCount; ++p) {
        uint8_t reply[kReportDataSize] = {};
        // Records lie one after another, so profile 1 starts at offset kLightingRecordSize. A
        // failed read marks only that profile and leaves its previous record in place.
        recordLoaded[p] =
            ReadParams(reply, kReportDataSize, uint16_t(p * kLightingRecordSize)) == RESULT_OK;
        if (recordLoaded[p])
            std::memcpy(&records[p], reply, kLightingRecordSize);
    }
    EndConfig();
    DecodeCurrentRecord();
    // A full reload follows the setting both ways; any other load can switch the view on but never
    // off.
    bool viewOn = ReadIniString(settingsFile, "KEYCOLOR", "DengCheck", "0") == "1";
    if (fullReload)
        lightingView = viewOn;
    else if (viewOn)
        lightingView = true;
    return 0;
}

void LightingModel::DecodeCurrentRecord() {
    // The clamp keeps the index valid when no profile is known: -1 uses record 0.
    const LightingRecord& r = records[size_t(std::clamp(currentProfile, 0, 2))];
    mode = r.mode;
    brightness = r.brightness;
    speed = r.speed;
    direction = r.direction;
    colourRead = colourChosen = colourShown = MakeColour(r.colour[0], r.colour[1], r.colour[2]);
    reportRate = std::min(r.reportRate, kMaxReportRate);
    presetColour = r.presetColour;
    // An option above 1, or a mode other than 7, leaves the previous choice standing; the trigger
    // type below is likewise kept when out of range.
    if (mode == 7 && r.mode7Option <= 1)
        mode7Option = r.mode7Option;
    if (r.triggerType <= 1) {
        triggerType = r.triggerType;
        triggerComplement = r.triggerType == 0;
    }
    multicolour = r.multicolour != 0;
    colour2 = MakeColour(r.colour2[0], r.colour2[1], r.colour2[2]);
    colour2Multicolour = r.colour2Multicolour != 0;
    colour3 = MakeColour(r.colour3[0], r.colour3[1], r.colour3[2]);
    colour3Multicolour = r.colour3Multicolour != 0;
}

int LightingModel::WriteLightingField(size_t offset, const uint8_t* bytes, size_t n) {
    return WriteLightingFields({FieldWrite{offset, std::vector<uint8_t>(bytes, bytes + n)}});
}

int LightingModel::WriteLightingFields(std::initializer_list<FieldWrite> fields) {
    const size_t base = size_t(std::clamp(currentProfile, 0, 2)) * kLightingRecordSize;
    return WriteGroup([&] {
        int result = RESULT_OK;
        for (const auto& f : fields) {
            // A field running past the record's end would reach the following profile's record, so
            // it is skipped, without counting as an error.
            if (f.bytes.empty() || f.offset + f.bytes.size() > kLightingRecordSize)
                continue;
            int r = WriteParams(f.bytes.data(), uint8_t(f.bytes.size()), uint16_t(base + f.offset));
            if (r == RESULT_OK) // the mirror follows what the keyboard took
                std::memcpy(reinterpret_cast<uint8_t*>(&records[base / kLightingRecordSize]) +
                                f.offset,
                            f.bytes.data(), f.bytes.size());
            else if (result == RESULT_OK)
                result = r;
        }
        return result;
    });
}

int LightingModel::WriteLightingReset() {
    return WriteLightingField(0, kLightingResetRecord.data(), kLightingResetRecord.size());
}

// Sends a single key without touching keyColours; a caller that wants the table to match must also
// call Set.
int LightingModel::SendKeyColour(int key, Colour c) {
    const uint8_t rgb[3] = {Red(c), Green(c), Blue(c)};
    return WriteGroup(
        [&] { return WriteKeyColours(rgb, 3, key, std::clamp(currentProfile, 0, 2)); });
}

// Sends the current profile's bank in equal chunks; chunk n starts at key n * kKeysPerChunk. A
// failed chunk does not stop the others, and the first error is returned.
int LightingModel::SendKeyColourTable() {
    const int profile = std::clamp(currentProfile, 0, 2);
    const uint8_t* bank = keyColours.bytes.data() + size_t(profile) * KeyColourTable::kBankSize;
    // The length is passed as one byte, so a chunk can hold at most 85 keys (255 bytes).
    constexpr size_t kChunkBytes = KeyColourTable::kKeysPerChunk * 3;
    return WriteGroup([&] {
        int result = RESULT_OK;
        for (size_t n = 0; n < KeyColourTable::kChunks; ++n) {
            int r = WriteKeyColours(bank + n * kChunkBytes, uint8_t(kChunkBytes),
                                    int(n * KeyColourTable::kKeysPerChunk), profile);
            if (r != RESULT_OK && result == RESULT_OK)
                result = r;
        }
        return result;
    });
}

} // namespace qelvar
