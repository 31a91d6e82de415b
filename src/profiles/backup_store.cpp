/*
 * Keeps a folder of backups whose file names are the only index: Save writes a name, and List
 * parses the names back into entries, sorted newest first, which both Find and the removal of old
 * backups rely on. Saving runs under a lock file, from choosing the name to removing the oldest.
 * Above the store, BackupKeyboard reads the device and saves it, and the BackupBeforeOverwrite
 * pair turns the result into a decision, asking the user only when the backup failed.
 */
#include "profiles/backup_store.h"

#include "platform/file_io.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/backup_file.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <tuple>

namespace qelvar {
namespace {

namespace fs = std::filesystem;

struct TriggerName {
    BackupTrigger trigger;
    const char* name;
};
// These words go into file names and are read back by ParseBackupName, which takes only a-z and
// inner hyphens. A word with a digit or capital would give files that List skips, and changing a
// word leaves older files with a trigger that BackupTriggerFromName no longer knows.
constexpr TriggerName kTriggerNames[] = {
    {BackupTrigger::kApply, "apply"},
    {BackupTrigger::kImport, "import"},
    {BackupTrigger::kRestore, "restore"},
    {BackupTrigger::kRestoreDefaults, "defaults"},
    {BackupTrigger::kProfileManager, "profile-manager"},
    {BackupTrigger::kFirmwareUpdate, "firmware-update"},
    {BackupTrigger::kRemap, "remap"},
    {BackupTrigger::kManual, "window"},
};

constexpr const char* kPrefix = "backup-";
constexpr const char* kExtension = ".fwc";
// Lies in the backup folder itself; the name does not parse as a backup, so List skips it and the
// rotation leaves it alone.
constexpr const char* kLockName = ".lock";
constexpr auto kLockTimeout = std::chrono::seconds(10);

bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Hyphens are allowed inside the word, for "firmware-update", but not at its ends, where they
// would blur with the separators.
bool TriggerWord(const std::string& s) {
    return !s.empty() && s.front() != '-' && s.back() != '-' &&
           std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// The moment a backup was made, to the second, in an order that compares as time does.
auto Moment(const std::tm& t) {
    return std::make_tuple(t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// Newest first: the moment, then the sequence.
bool Newer(const BackupEntry& a, const BackupEntry& b) {
    if (Moment(a.time) != Moment(b.time))
        return Moment(a.time) > Moment(b.time);
    if (a.sequence != b.sequence)
        return a.sequence > b.sequence;
    // Reached by names with the same second and number but different triggers; it keeps the order
    // the same from one listing to the next.
    return a.name > b.name;
}

} // namespace

const char* BackupTriggerName(BackupTrigger trigger) {
    for (const auto& t : kTriggerNames)
        if (t.trigger == trigger)
            return t.name;
    // An empty word makes BackupFileName leave the trigger out.
    return "";
}

std::optional<BackupTrigger> BackupTriggerFromName(const std::string& name) {
    for (const auto& t : kTriggerNames)
        if (name == t.name)
            return t.trigger;
    return std::nullopt;
}

std::string BackupEntry::TimeText() const {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::optional<BackupEntry> ParseBackupName(const std::string& name) {
    // The 15 below is the length of YYYYMMDD-HHMMSS, 8 + 1 + 6. Checking the total length first
    // keeps the fixed offsets that follow inside the name.
    const std::string prefix = kPrefix, extension = kExtension;
    // "backup-" YYYYMMDD "-" HHMMSS [ "-" trigger ] [ "-" N ] ".fwc"
    if (name.size() < prefix.size() + 15 + extension.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return std::nullopt;
    const std::string date = name.substr(prefix.size(), 8);
    const std::string clock = name.substr(prefix.size() + 9, 6);
    if (!AllDigits(date) || name[prefix.size() + 8] != '-' || !AllDigits(clock))
        return std::nullopt;
    BackupEntry e;
    e.name = name;
    // Called only on text already found to be all digits, four at most, so stoi cannot throw.
    auto number = [](const std::string& s, size_t at, size_t n) {
        return std::stoi(s.substr(at, n));
    };
    e.time.tm_year = number(date, 0, 4) - 1900;
    e.time.tm_mon = number(date, 4, 2) - 1;
    e.time.tm_mday = number(date, 6, 2);
    e.time.tm_hour = number(clock, 0, 2);
    e.time.tm_min = number(clock, 2, 2);
    e.time.tm_sec = number(clock, 4, 2);
    // tm_mon counts from 0, so month "00" arrives here as -1. Second 60 is let through for leap
    // seconds.
    if (e.time.tm_mon < 0 || e.time.tm_mon > 11 || e.time.tm_mday < 1 || e.time.tm_mday > 31 ||
        e.time.tm_hour > 23 || e.time.tm_min > 59 || e.time.tm_sec > 60)
        return std::nullopt;
    std::string rest =
        name.substr(prefix.size() + 15, name.size() - prefix.size() - 15 - extension.size());
    if (rest.empty())
        return e;
    if (rest.size() < 2 || rest.front() != '-')
        return std::nullopt;
    rest.erase(0, 1);
    // Only an all-digit last part is a sequence: "apply-2" gives trigger "apply" and 2, while
    // "firmware-update" ends in "update" and stays whole.
    const size_t dash = rest.rfind('-');
    const std::string last = dash == std::string::npos ? rest : rest.substr(dash + 1);
    if (AllDigits(last)) {
        // Six digits at most keep stoi within the range of int.
        if (last.size() > 6)
            return std::nullopt;
        e.sequence = std::stoi(last);
        // The first backup of a second carries no number, so "-0" and "-1" are not backup names.
        if (e.sequence < 2)
            return std::nullopt;
        rest = dash == std::string::npos ? std::string() : rest.substr(0, dash);
    }
    if (!rest.empty()) {
        if (!TriggerWord(rest))
            return std::nullopt;
        e.trigger = rest;
    }
    return e;
}

BackupStore::BackupStore(std::string folder, size_t keep)
    : folder_(std::move(folder)), keep_(keep) {
    // Paths are joined with "/" later; a lone "/" is kept.
    while (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
}

BackupStore BackupStore::OfUser() {
    return BackupStore(UserDataFolder() + "/" + kBackupFolderName);
}

std::vector<BackupEntry> BackupStore::List() const {
    std::vector<BackupEntry> entries;
    // Errors go into `ec` instead of being thrown: a folder that does not exist yet gives an empty
    // list, and a failure midway ends the walk with the entries found so far.
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::optional<BackupEntry> e = ParseBackupName(it->path().filename().string());
        if (!e)
            continue;
        e->path = it->path().string();
        std::error_code sizeError;
        const auto size = it->file_size(sizeError);
        // A file whose size cannot be read is still listed, with size 0.
        e->size = sizeError ? 0 : uint64_t(size);
        entries.push_back(std::move(*e));
    }
    std::sort(entries.begin(), entries.end(), Newer);
    return entries;
}

std::optional<BackupEntry> BackupStore::Find(const std::string& name) const {
    const std::vector<BackupEntry> entries = List();
    if (name.empty()) {
        if (entries.empty())
            return std::nullopt;
        return entries.front();
    }
    const std::string wanted = fs::path(name).filename().string();
    // A path names a backup only when it lies in this folder.
    if (wanted != name) {
        std::error_code ec;
        // Compares the folders themselves, not their spelling, so a relative path or a symbolic
        // link to this folder matches. On an error it gives false, and nothing is found.
        if (!fs::equivalent(fs::path(name).parent_path(), folder_, ec))
            return std::nullopt;
    }
    for (const auto& e : entries)
        if (e.name == wanted)
            return e;
    return std::nullopt;
}

BackupResult BackupStore::Save(ProfileImage& image, BackupTrigger trigger, std::time_t when) {
    BackupResult result;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // This test decides, not the result of create_directories, whose error code is overwritten
    // here.
    if (!fs::is_directory(folder_, ec)) {
        result.problem = folder_ + ": the folder cannot be made";
        return result;
    }
    // One saver at a time, so that two programs never pick the same name or remove each
    // other's new backups.
    FileLock lock;
    if (!lock.Acquire(folder_ + "/" + kLockName, LockMode::kExclusive, kLockTimeout)) {
        result.problem = folder_ + ": the folder is busy or cannot be written";
        return result;
    }
    std::tm local{};
    ::localtime_r(&when, &local);
    // Listed under the lock, so the sequence chosen from it cannot be taken by another saver
    // meanwhile.
    std::vector<BackupEntry> entries = List();
    int sequence = 1;
    // The trigger plays no part: if this second already has an "apply" backup with 1 and an
    // "import" one with 2, the new one gets 3.
    for (const auto& e : entries)
        if (Moment(e.time) == Moment(local))
            sequence = std::max(sequence, e.sequence + 1);
    const std::string path =
        folder_ + "/" + BackupFileName(local, sequence, BackupTriggerName(trigger));
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodeProfileFile(image);
    } catch (const std::bad_alloc&) {
        result.problem = "not enough memory";
        return result;
    }
    // Cleared so that an older error is not reported as the cause; if it is still 0 after a
    // failure, the general text is used.
    errno = 0;
    if (!ReplaceWholeFile(path, bytes.data(), bytes.size())) {
        result.problem = path + ": " + (errno ? std::strerror(errno) : "cannot be written");
        return result;
    }
    // ok() looks at this path alone, so it is set only once the file is written.
    result.path = path;
    // Only now that the new one is whole do the oldest go.
    entries = List();
    // The list is newest first, so everything from index keep_ on is surplus: with 20 kept and 21
    // files, index 20 goes. A failed removal is ignored, as the backup itself has succeeded.
    for (size_t i = keep_; i < entries.size(); ++i)
        fs::remove(entries[i].path, ec);
    return result;
}

BackupResult BackupKeyboard(BackupTrigger trigger) {
    ProfileImage image;
    if (!ReadDeviceConfiguration(image)) {
        BackupResult result;
        result.problem = GetText("BACKUP_READ_FAILED");
        return result;
    }
    return BackupStore::OfUser().Save(image, trigger);
}

namespace {

BackupDecision GoOnAfter(BackupResult backup) {
    BackupDecision decision;
    decision.backup = std::move(backup);
    // The question is asked only after a failure. With the default console prompts the answer is
    // No, so a failed backup then stops the write.
    decision.proceed =
        decision.backup.ok() ||
        Prompts().AskYesNo(FormatText(GetText("BACKUP_FAILED_PROMPT"), decision.backup.problem));
    return decision;
}

} // namespace

BackupDecision BackupBeforeOverwrite(BackupTrigger trigger) {
    return GoOnAfter(BackupKeyboard(trigger));
}

// `held` is taken by value because Save needs an image it may change; the caller's own stays as it
// was.
BackupDecision BackupBeforeOverwrite(BackupTrigger trigger, ProfileImage held) {
    return GoOnAfter(BackupStore::OfUser().Save(held, trigger));
}

} // namespace qelvar
