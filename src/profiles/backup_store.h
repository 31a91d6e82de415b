// The backups of the keyboard's configuration: profile files in `<user data folder>/backups/`,
// named after the moment they were made and what made them, the newest 20 kept. Everything
// that overwrites the keyboard's key maps and macros saves what the keyboard holds first, so a
// write that goes wrong, or one the user regrets, can be undone.
#pragma once

#include "profiles/profile_image.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qelvar {

// What made a backup; part of its file name.
enum class BackupTrigger {
    kApply,
    kImport,
    kRestore,
    kRestoreDefaults,
    kProfileManager,
    kFirmwareUpdate,
    kRemap,
    kManual, // the configuration the window held, kept on the user's request
};

// The word a trigger has in file names and listings ("apply", "firmware-update", ...).
const char* BackupTriggerName(BackupTrigger trigger);
std::optional<BackupTrigger> BackupTriggerFromName(const std::string& name);

constexpr size_t kBackupsKept = 20;
constexpr const char* kBackupFolderName = "backups";

struct BackupEntry {
    std::string name; // the file name
    std::string path;
    std::tm time{};   // local time, from the name
    int sequence = 1; // 2, 3... for later backups of the same second
    uint64_t size = 0;
    std::string trigger; // the trigger's word, empty when the name carries none

    // "2024-03-05 07:08:09"
    std::string TimeText() const;
};

// Takes a backup file name apart; nothing for a name that is not one.
std::optional<BackupEntry> ParseBackupName(const std::string& name);

struct BackupResult {
    std::string path;    // the file written; empty on failure
    std::string problem; // why not, for the user
    bool ok() const { return !path.empty(); }
};

class BackupStore {
public:
    explicit BackupStore(std::string folder, size_t keep = kBackupsKept);
    // The user's store: UserDataFolder() + "/backups".
    static BackupStore OfUser();

    const std::string& Folder() const { return folder_; }

    // The backups in the folder, newest first. Files whose names are not backup names are
    // not listed (and never removed).
    std::vector<BackupEntry> List() const;
    // The backup of that file name (or that path inside the folder); the newest for an empty
    // name.
    std::optional<BackupEntry> Find(const std::string& name) const;

    // Writes the image as a new backup made at `when` and then removes the oldest backups
    // beyond the number kept. Nothing is removed when the new file could not be written.
    BackupResult Save(ProfileImage& image, BackupTrigger trigger,
                      std::time_t when = std::time(nullptr));

private:
    std::string folder_;
    size_t keep_;
};

// Reads the keyboard's configuration (key maps and macros) and saves it in the user's store.
BackupResult BackupKeyboard(BackupTrigger trigger);

// Before anything overwrites the keyboard's configuration: BackupKeyboard, and when that
// fails, asks whether to write without a backup. The backup written (empty when there is
// none), and whether to go on.
struct BackupDecision {
    BackupResult backup;
    bool proceed = false;
};
BackupDecision BackupBeforeOverwrite(BackupTrigger trigger);
// The same when the caller has just read what the keyboard holds into `held`: that is saved,
// nothing is read again.
BackupDecision BackupBeforeOverwrite(BackupTrigger trigger, ProfileImage held);

} // namespace qelvar
