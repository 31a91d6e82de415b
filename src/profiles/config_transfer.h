// Moving the configuration between the keyboard and the computer: reading it after every
// arrival, writing it on Apply and on import, switching the active profile, and the import
// and export of profile files.
#pragma once

#include "profiles/profile_image.h"

#include <string>

namespace qelvar {

// Reads the three key maps and the macro area into an image (texts empty, table 3 cleared).
// False when the active profile is unknown or any read fails.
bool ReadDeviceConfiguration(ProfileImage& out);
// The macro area and the key map of `profile` alone (the other tables at their defaults): what
// a change of one profile's keys needs. False when any read fails.
bool ReadDeviceProfile(ProfileImage& out, int profile);
// ReadDeviceConfiguration written as a profile file. 1 or 0.
int ExportDeviceProfiles(const std::string& path);
// Rebuilds the working file and the profile image from the keyboard (the empty default when
// that fails), redraws the key buttons, and with flag 0 clears the pending-changes flag.
void ReloadWorkingProfile(int flag);

// Fills the transfer image from the profile image and writes it to the keyboard. Takes the
// transfer lock; callers hold the configuration lock.
bool CopyToTransferImage(int allProfiles);
// Writes the macro area and the key map of the active profile (all three with allProfiles or
// while the macro-references flag is set) from the transfer image, in one begin/end frame.
// Fails, without sending, when the macros do not fit even without names or the active profile
// is unknown; fails when any block is not written. Callers hold the transfer lock.
bool WriteConfiguration(int allProfiles);

// The same for one profile: fills the transfer image from the profile image and writes the
// macro area and the key map of `profile` alone, whatever the macro-references flag says (it
// stays as it was, the other maps not being written).
bool CopyProfileToTransferImage(int profile);
bool WriteProfileConfiguration(int profile);

// Set when a macro that keys still use is being deleted, and when an import did not reach the
// keyboard; the next write then covers all three profiles.
void SetMacroReferencesFlag(bool set);
bool MacroReferencesFlag();

// Saves the profile image to the working file and writes it to the keyboard, clearing the
// pending-changes flag when both succeed. True when nothing was pending or all went well.
bool ApplyPendingChanges();

// Makes n (3 or more counts as 0) the keyboard's active profile, asking about pending changes
// first. 0 when refused (a key dialog is open), 1 otherwise.
int SwitchProfile(int n);

// Validates a profile file and writes all three of its profiles to the keyboard. False, with
// "MAIN_PROMPT_INPORT" shown and nothing changed, for an invalid file; false when the write
// failed.
bool ImportProfileFile(const std::string& path);
// Saves the profile image to a profile file.
bool ExportProfileFile(const std::string& path);

} // namespace qelvar
