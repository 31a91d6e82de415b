// Moving the configuration between the keyboard and the computer: reading it after every
// arrival, writing it on Apply and on import, switching the active profile, and the import
// and export of profile files.
#pragma once

#include "profiles/backup_store.h"
#include "profiles/profile_image.h"

#include <string>

namespace qelvar {

// Reads the three key maps and the macro area into an image (texts empty, table 3 cleared).
// False when the active profile is unknown or any read fails.
bool ReadDeviceConfiguration(ProfileImage& out);
// ReadDeviceConfiguration written as a profile file. 1 or 0.
int ExportDeviceProfiles(const std::string& path);
// Rebuilds the working file and the profile image from the keyboard (the empty default when
// that fails), redraws the key buttons, and with flag 0 clears the pending-changes flag.
void ReloadWorkingProfile(int flag);

// How a write ended, beyond success: whether the keyboard took every block but did not keep
// them as sent (found by reading them back), and what differs.
struct WriteOutcome {
    bool notKept = false;
    std::string difference;
};

// Fills the transfer image from the profile image and writes it to the keyboard. Takes the
// transfer lock; callers hold the configuration lock.
bool CopyToTransferImage(int allProfiles, WriteOutcome* outcome = nullptr);
// Writes the macro area and the key map of the active profile (all three with allProfiles or
// while the macro-references flag is set) from the transfer image, in one begin/end frame.
// Fails, without sending, when the macros do not fit even without names or the active profile
// is unknown; fails when any block is not written. Unless switched off in the settings, every
// block is then read back: one the keyboard did not keep fails the write, and the message
// names it. Callers hold the transfer lock.
bool WriteConfiguration(int allProfiles, WriteOutcome* outcome = nullptr);

// Backs up what the keyboard holds (asking when that fails), then writes the profile image
// (CopyToTransferImage). When the keyboard did not keep the write, offers to write the backup
// back. Callers hold the configuration lock.
bool WriteProfileImage(int allProfiles, BackupTrigger trigger);

// The same for one profile: fills the transfer image from the profile image and writes the
// macro area and the key map of `profile` alone, whatever the macro-references flag says (it
// stays as it was, the other maps not being written).
bool CopyProfileToTransferImage(int profile, WriteOutcome* outcome = nullptr);
bool WriteProfileConfiguration(int profile, WriteOutcome* outcome = nullptr);
// WriteProfileImage for the key map of `profile` alone (CopyProfileToTransferImage), with
// `held`, what the keyboard holds and the caller has just read, saved as the backup instead of
// reading it again.
bool WriteProfileImageOf(int profile, const ProfileImage& held, BackupTrigger trigger);

// Set when a macro that keys still use is being deleted, and when an import did not reach the
// keyboard; the next write then covers all three profiles.
void SetMacroReferencesFlag(bool set);
bool MacroReferencesFlag();

// Saves the profile image to the working file and writes it to the keyboard, clearing the
// pending-changes flag when both succeed. What the keyboard held is backed up first (a failed
// backup asks whether to go on). True when nothing was pending or all went well.
bool ApplyPendingChanges(BackupTrigger trigger = BackupTrigger::kApply);

// Makes n (3 or more counts as 0) the keyboard's active profile, asking about pending changes
// first. 0 when refused (a key dialog is open), 1 otherwise.
int SwitchProfile(int n);

// Validates a profile file and writes all three of its profiles to the keyboard, after a
// backup of what the keyboard held. False, with "MAIN_PROMPT_INPORT" shown and nothing
// changed, for an invalid file; false, nothing changed, when the user would not write without
// a backup; false when the write failed.
bool ImportProfileFile(const std::string& path, BackupTrigger trigger = BackupTrigger::kImport);
// Writes a backup back to the keyboard (all three profiles) as an import does, after a backup
// of what the keyboard holds now.
bool RestoreBackup(const BackupEntry& backup);
// Saves the profile image to a profile file.
bool ExportProfileFile(const std::string& path);

} // namespace qelvar
