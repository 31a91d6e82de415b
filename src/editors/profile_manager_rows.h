// The profile manager's list without its widgets: the rows of the keyboard's three profiles
// and of the profile files the user adds or loads, which row is checked (at most one), the
// values Apply stores, and Apply itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qelvar {

// The name the windows give the keyboard's profile n (0..2), "Profile 1 on the keyboard": its
// working file has an internal name that means nothing to a user. Empty for other n.
std::string KeyboardProfileName(int profile);

struct ProfileRow {
    std::string name;   // what the list shows: the keyboard profile's name, or the file's title
    std::string title;  // the file's name without its extension
    std::string folder; // the file's folder, ending in '/'
    // The file the row stands for, as Apply stores it: a profile file's own path; for the
    // keyboard's profiles, whose one working file has no extension, folder + title + ".fwc".
    std::string path;
    int keyboardProfile = -1; // 0..2 for a profile of the keyboard, -1 for a profile file
};

class ProfileRows {
public:
    // The keyboard's three profiles, each shown with the working file; the active one (0..2)
    // is checked, none when it is unknown. Rows added before are dropped.
    void Reset(int activeProfile);
    // Appends an unchecked row for a profile file.
    void AddFile(const std::string& path);
    // Removes a row. Returns the row to select next: the one that took its place, or the
    // previous one when the last row went; -1 when no row is left or `row` does not exist.
    int Remove(int row);
    // Checking a row unchecks every other one.
    void SetChecked(int row, bool checked);
    int CheckedRow() const { return checked_; }
    // The row that shows keyboard profile n, or -1.
    int RowOfProfile(int n) const;

    const std::vector<ProfileRow>& Rows() const { return rows_; }
    int Count() const { return int(rows_.size()); }

    // The values of section "PROFILES" that Apply stores: "PROFILE00" the number of rows, then
    // "PROFILE01", "PROFILE02"... each row's file.
    std::vector<std::pair<std::string, std::string>> SettingsEntries() const;

private:
    std::vector<ProfileRow> rows_;
    int checked_ = -1;
};

// What Apply does with the checked row.
enum class ProfileApplyKind {
    kReload,   // no row checked: the working profile is read from the keyboard again
    kActivate, // a keyboard profile: it becomes the active one, then the reload
    kLoadFile, // a profile file: loaded as an import loads it; the active profile stays
};

struct ProfileApplyAction {
    ProfileApplyKind kind = ProfileApplyKind::kReload;
    int profile = -1;
    std::string path;
};

ProfileApplyAction ApplyActionOf(const ProfileRows& rows);

// Apply: stores the settings values, then carries out the checked row's action. Changes of the
// main window that were not applied would be replaced, so the user is first asked whether to
// apply them. A checked profile file that is invalid is refused with "MAIN_PROMPT_INPORT"
// (nothing else changes). False when the file was refused or could not be written to the
// keyboard.
bool ApplyProfileRows(const ProfileRows& rows);

} // namespace qelvar
