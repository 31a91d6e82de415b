/*
 * Interprets and edits the lighting bytes held in memory. The state block yields the supported
 * mode codes, a record is decoded into the panel's fields, and the colour table is addressed by
 * profile and key. Writes that fall outside a record or the table change nothing.
 */
#include "model/lighting_record.h"

#include <algorithm>
#include <cstring>

namespace qelvar {

const std::array<uint8_t, kLightingResetSize> kLightingResetRecord = {
    0x01, 0x04, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}; // the rest is zero

std::vector<uint8_t> DeviceStateBlock::SupportedModes() const {
    std::vector<uint8_t> modes;
    for (size_t i = 0; i < kModeSlots; ++i)
        if (bytes[kModes + i])
            modes.push_back(bytes[kModes + i]);
    return modes;
}

bool DeviceStateBlock::SupportsMode(uint8_t code) const {
    // Zero marks an empty slot, so it must be refused before the search would find one.
    return code != 0 && std::find(bytes.begin() + kModes, bytes.end(), code) != bytes.end();
}

void DeviceStateBlock::ClearModes() {
    std::fill(bytes.begin() + kModes, bytes.end(), 0);
}

bool SetRecordBytes(LightingRecord& record, size_t offset, const uint8_t* bytes, size_t n) {
    // Checking the offset first keeps the unsigned subtraction from wrapping. At offset 40 two
    // bytes fit and three are refused.
    if (offset > kLightingRecordSize || n > kLightingRecordSize - offset)
        return false;
    std::memcpy(record.Bytes() + offset, bytes, n);
    return true;
}

std::array<uint8_t, 3> ColourBytes(Colour c) {
    return {Red(c), Green(c), Blue(c)};
}

void DecodeLightingRecord(const LightingRecord& r, LightingFields& f) {
    f.mode = r.mode;
    f.brightness = r.brightness;
    f.speed = r.speed;
    f.direction = r.direction;
    f.colourRead = f.colourChosen = f.colourShown =
        MakeColour(r.colour[0], r.colour[1], r.colour[2]);
    f.reportRate = std::min(r.reportRate, kMaxReportRate);
    f.presetColour = r.presetColour;
    // The option counts only in mode 7; in other modes the earlier value stays, so callers should
    // reuse the same fields object.
    if (r.mode == 7 && r.mode7Option <= 1)
        f.mode7Option = r.mode7Option;
    if (r.triggerType <= 1) {
        f.triggerType = r.triggerType;
        f.triggerComplement = r.triggerType == 0;
    }
    f.multicolour = r.multicolour != 0;
    f.colour2 = MakeColour(r.colour2[0], r.colour2[1], r.colour2[2]);
    f.colour2Multicolour = r.colour2Multicolour != 0;
    f.colour3 = MakeColour(r.colour3[0], r.colour3[1], r.colour3[2]);
    f.colour3Multicolour = r.colour3Multicolour != 0;
}

Colour KeyColourTable::Get(int profile, int key) const {
    // Unlike Bank, a bad profile is rejected here, not taken as 0.
    if (profile < 0 || profile >= int(kProfileCount) || key < 0 || key >= kKeySlots)
        return 0;
    // Key 10 of profile 2 starts at 2 * 512 + 30 = 1054.
    const size_t at = size_t(profile) * kBankSize + size_t(key) * 3;
    return MakeColour(bytes[at], bytes[at + 1], bytes[at + 2]);
}

void KeyColourTable::Set(int profile, int key, Colour c) {
    if (profile < 0 || profile >= int(kProfileCount) || key < 0 || key >= kKeySlots)
        return;
    const size_t at = size_t(profile) * kBankSize + size_t(key) * 3;
    bytes[at] = Red(c);
    bytes[at + 1] = Green(c);
    bytes[at + 2] = Blue(c);
}

} // namespace qelvar
