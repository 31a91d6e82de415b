/*
 * Keeps the rows of the profile manager and carries out what applying them means, without any
 * widgets. ProfileRows holds the rows and the position of the single checked one, adjusting that
 * position as rows go. ApplyProfileRows stores the list in the settings, asks ApplyActionOf what
 * the checked row calls for, and then either switches the keyboard profile or imports the file.
 */
#include "editors/profile_manager_rows.h"

#include "model/lighting.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"

#include <filesystem>

namespace qelvar {
namespace {

constexpr int kKeyboardProfiles = 3;

ProfileRow RowOfFile(const std::string& path) {
    const std::filesystem::path p(path);
    ProfileRow row;
    row.title = p.stem().string();
    row.name = row.title;
    // The trailing slash lets Reset join folder, title and extension directly into a path.
    row.folder = p.parent_path().string() + "/";
    row.path = path;
    return row;
}

} // namespace

std::string KeyboardProfileName(int profile) {
    // Profiles count from 0 but their text keys from 1: profile 0 reads PROFILE_1. Other numbers
    // give an empty name.
    if (profile < 0 || profile >= kKeyboardProfiles)
        return {};
    return FormatText(GetText("PROFILE_ON_KEYBOARD"),
                      GetText("PROFILE_" + std::to_string(profile + 1)));
}

void ProfileRows::Reset(int activeProfile) {
    rows_.clear();
    for (int n = 0; n < kKeyboardProfiles; ++n) {
        // Every profile's working file is the one mirror of the keyboard.
        ProfileRow row = RowOfFile(WorkingProfileFile());
        row.path = row.folder + row.title + ".fwc";
        row.keyboardProfile = n;
        row.name = KeyboardProfileName(n);
        rows_.push_back(row);
    }
    checked_ = activeProfile >= 0 && activeProfile < kKeyboardProfiles ? activeProfile : -1;
}

void ProfileRows::AddFile(const std::string& path) {
    rows_.push_back(RowOfFile(path));
}

// The check follows its row: with five rows and row 3 checked, removing row 1 moves the check to
// 2, while removing row 3 clears it. The result is the row that slid into the gap, or the new last
// row when the end was removed.
int ProfileRows::Remove(int row) {
    if (row < 0 || row >= Count())
        return -1;
    rows_.erase(rows_.begin() + row);
    if (checked_ == row)
        checked_ = -1;
    else if (checked_ > row)
        --checked_;
    if (rows_.empty())
        return -1;
    return row < Count() ? row : Count() - 1;
}

void ProfileRows::SetChecked(int row, bool checked) {
    if (row < 0 || row >= Count())
        return;
    if (checked)
        checked_ = row;
    else if (checked_ == row)
        checked_ = -1;
}

int ProfileRows::RowOfProfile(int n) const {
    for (int r = 0; r < Count(); ++r)
        if (rows_[size_t(r)].keyboardProfile == n)
            return r;
    return -1;
}

std::vector<std::pair<std::string, std::string>> ProfileRows::SettingsEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    // Entry 0 holds the number of rows and the paths follow from 1, so four rows make five
    // entries.
    entries.emplace_back(ProfileListValueName(0), std::to_string(rows_.size()));
    for (size_t r = 0; r < rows_.size(); ++r)
        entries.emplace_back(ProfileListValueName(int(r) + 1), rows_[r].path);
    return entries;
}

ProfileApplyAction ApplyActionOf(const ProfileRows& rows) {
    ProfileApplyAction action;
    const int checked = rows.CheckedRow();
    if (checked < 0)
        return action;
    const ProfileRow& row = rows.Rows()[size_t(checked)];
    if (row.keyboardProfile >= 0) {
        action.kind = ProfileApplyKind::kActivate;
        action.profile = row.keyboardProfile;
    } else {
        action.kind = ProfileApplyKind::kLoadFile;
        action.path = row.path;
    }
    return action;
}

bool ApplyProfileRows(const ProfileRows& rows) {
    for (const auto& [name, value] : rows.SettingsEntries())
        WriteProfileString(kProfilesSection, name, value);
    const ProfileApplyAction action = ApplyActionOf(rows);
    // A refused file changes nothing, pending edits of the main window included.
    if (action.kind == ProfileApplyKind::kLoadFile && ValidateProfileFile(action.path) != 1) {
        Prompts().ShowMessage(GetText("MAIN_PROMPT_INPORT"));
        return false;
    }
    // Asked only once a chosen file has passed validation, and before the import or switch, so the
    // pending edits are applied first. Answering no carries on without applying them.
    if (View().ChangesPending() && Prompts().AskYesNo(GetText("PROFILE_SELECT_PROMPT")))
        View().RunApply();
    // The import's own result is returned, and the reload below is not reached on this path.
    if (action.kind == ProfileApplyKind::kLoadFile)
        return ImportProfileFile(action.path, BackupTrigger::kProfileManager);
    if (action.kind == ProfileApplyKind::kActivate)
        SetActiveProfile(action.profile);
    // Also reached when no row is checked: the list is stored, no profile is switched, and the
    // call succeeds.
    ReloadWorkingProfile(0);
    return true;
}

} // namespace qelvar
