/*
 * Gives typed access to a few values in the profiles section of the settings store, turning flags
 * into "0" or "1" and back.
 */
#include "platform/app_settings.h"

#include "platform/language_texts.h"
#include "platform/settings_store.h"

#include <cstdio>

namespace qelvar {

bool ReadFlipSetting() {
    return ParseDecimal(GetProfileString(kProfilesSection, kFlipValue, "0")) != 0;
}

bool WriteFlipSetting(bool flipped) {
    return WriteProfileString(kProfilesSection, kFlipValue, flipped ? "1" : "0");
}

bool ReadVerifyWritesSetting() {
    // A missing value counts as on, unlike the flip setting, which defaults to off.
    return ParseDecimal(GetProfileString(kProfilesSection, kVerifyWritesValue, "1")) != 0;
}

bool WriteVerifyWritesSetting(bool verify) {
    return WriteProfileString(kProfilesSection, kVerifyWritesValue, verify ? "1" : "0");
}

std::string ProfileListValueName(int n) {
    char number[16];
    // Pads to two digits but does not cut: 7 gives "07", 100 gives "100".
    std::snprintf(number, sizeof number, "%02d", n);
    return std::string(kProfileListValuePrefix) + number;
}

std::string RecordDelayStoredText(long value) {
    // Only 1 means on; 2 is stored as "0", whereas the flags above take any non-zero number.
    return value == 1 ? "1" : "0";
}

int ReadRecordDelaySetting() {
    std::string name = GetText(kRecordDelayNameKey);
    long value = ParseDecimal(GetProfileString(kProfilesSection, name, "0"));
    // Reading also writes the normalised value back; a failure of that write does not change the
    // result.
    WriteProfileString(kProfilesSection, name, RecordDelayStoredText(value));
    return value == 1 ? 1 : 0;
}

bool WriteRecordDelaySetting(long value) {
    return WriteProfileString(kProfilesSection, GetText(kRecordDelayNameKey),
                              RecordDelayStoredText(value));
}

} // namespace qelvar
