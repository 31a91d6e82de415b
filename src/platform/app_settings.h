// The application's own values in section "PROFILES" of `ApplicationProfile`: the flip switch
// of the main window, the read-back check of writes, the profile list written by the profile
// manager, and the record-delay switch of the macro editor, whose value name is the localised text
// of "MACRO_ACTION_RECORD_DELAY" (a different language reads a different value).
#pragma once

#include <string>

namespace qelvar {

constexpr const char* kProfilesSection = "PROFILES";
constexpr const char* kFlipValue = "Flip";
constexpr const char* kProfileListValuePrefix = "PROFILE";
constexpr const char* kRecordDelayNameKey = "MACRO_ACTION_RECORD_DELAY";
constexpr const char* kVerifyWritesValue = "VerifyWrites";

// "Flip": "0" (the default) or "1"; any other number counts as set.
bool ReadFlipSetting();
bool WriteFlipSetting(bool flipped);

// "VerifyWrites": whether what is written to the keyboard is read back and compared; "1" (the
// default) or "0".
bool ReadVerifyWritesSetting();
bool WriteVerifyWritesSetting(bool verify);

// "PROFILE%02d" with n: PROFILE00 holds the row count, PROFILE01.. the rows' paths.
std::string ProfileListValueName(int n);

// The stored form of the record-delay switch: "1" for 1, "0" for every other value.
std::string RecordDelayStoredText(long value);
// Reads the switch (default 0) and stores it back in its normal form; 1 or 0.
int ReadRecordDelaySetting();
// Stores the switch as RecordDelayStoredText(value).
bool WriteRecordDelaySetting(long value);

} // namespace qelvar
