// The profile manager: its rows, the buttons that change them, and what Apply, OK and Cancel
// do to the stored list, the keyboard and the working profile.
#include "dialog_fixture.h"

#include "editors/profile_manager_dialog.h"
#include "editors/profile_manager_rows.h"
#include "model/key_conversions.h"
#include "model/lighting.h"
#include "platform/app_settings.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <map>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Drives the profile manager dialog through its list and buttons, with the file chooser, the
// prompts and the keyboard played by the fixture. A test queues the chooser's answers, opens the
// dialog, changes or checks rows and then presses Apply, OK or Cancel. The results are read back
// from four places: the stored list, the keyboard, the working profile file and the profile image
// in memory. The row logic that decides what Apply does is also tested alone, without a dialog.
constexpr uint16_t kKeyA = 0x01E;
// 0x030 is the code of B, the key that A sends once this is assigned.
constexpr KeyAssignment kAToB{ASSIGN_KEY, 0, 0x030, 0, 0};

class ProfileManagerTest : public test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Built after the base SetUp and destroyed before the base TearDown, because the dialog
        // works on services_.
        dialog_ = std::make_unique<CQelvar_DlgProfile>(services_, nullptr);
    }
    void TearDown() override {
        dialog_.reset();
        DialogTest::TearDown();
    }

    void Open() {
        dialog_->show();
        // A failed ASSERT in a helper returns from the helper only; the test itself carries on
        // with a dialog that is not visible.
        ASSERT_TRUE(dialog_->isVisible()) << "the skin beside the program is missing";
    }
    void Click(int id) {
        CPngButton* button = dialog_->Controls().Button(id);
        // Qt ignores click() on a disabled button, so without this check a step could do nothing
        // and go unnoticed.
        ASSERT_TRUE(button && button->isEnabled()) << id;
        button->click();
    }
    QTreeWidget& List() { return *dialog_->List(); }
    // Setting the state on the item signals a change as a user's tick does, so the dialog gets to
    // react and uncheck the other rows.
    void Check(int row) { List().topLevelItem(row)->setCheckState(0, Qt::Checked); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int r = 0; r < List().topLevelItemCount(); ++r)
            titles.push_back(List().topLevelItem(r)->text(1).toStdString());
        return titles;
    }
    // Returns every checked row, not the first one found, so that two ticks at once would make a
    // comparison fail.
    std::vector<int> CheckedRows() {
        std::vector<int> rows;
        for (int r = 0; r < List().topLevelItemCount(); ++r)
            if (List().topLevelItem(r)->checkState(0) == Qt::Checked)
                rows.push_back(r);
        return rows;
    }
    // PROFILE00 and as many of PROFILE01... as it counts; empty when it is absent.
    static std::vector<std::string> StoredList() {
        std::string count = GetProfileString(kProfilesSection, ProfileListValueName(0), "");
        if (count.empty())
            return {};
        std::vector<std::string> values{count};
        // The count stays in front as text, followed by that many paths: a count of "3" gives four
        // strings, "3" and the values 1 to 3.
        for (long n = 1; n <= ParseDecimal(count); ++n)
            values.push_back(GetProfileString(kProfilesSection, ProfileListValueName(int(n)), ""));
        return values;
    }
    // A profile file in which key A of every profile sends B.
    std::string RemappedProfileFile(const std::string& name) {
        ProfileImage image;
        image.MakeEmpty();
        // All three profiles get the remap, so a test can tell whether a file reached the whole
        // keyboard or just one profile.
        for (size_t p = 0; p < 3; ++p)
            image.Slot(p, KeyCodeToIndex(kKeyA)) = kAToB;
        std::string path = files_.File(name);
        EXPECT_TRUE(SaveProfileFile(path, image, false));
        return path;
    }
    // Whether key A of profile p sends B on the keyboard.
    static bool KeyboardRemapsA(int p) {
        // Reads the configuration back from the device instead of looking at the image in memory,
        // which may hold edits that were never sent.
        ProfileImage read;
        EXPECT_TRUE(ReadDeviceConfiguration(read));
        // Comparing the type is enough, since a key A that was not remapped has another type; the
        // "No" round of the pending edits test relies on that.
        return read.Slot(size_t(p), KeyCodeToIndex(kKeyA)).type == ASSIGN_KEY;
    }

    test::TempDir files_;
    std::unique_ptr<CQelvar_DlgProfile> dialog_;
};

TEST_F(ProfileManagerTest, OpensWithTheKeyboardsThreeProfilesAndTheActiveOneChecked) {
    // Set before Open, because the dialog takes the checked row from the active profile when it
    // opens.
    SetActiveProfile(1);
    Open();
    EXPECT_TRUE(dialog_->IsOpen());
    // The rows name the keyboard's profiles, not the working file that mirrors them all.
    EXPECT_EQ(Titles(), (std::vector<std::string>{KeyboardProfileName(0), KeyboardProfileName(1),
                                                  KeyboardProfileName(2)}));
    // Profiles count from 0 in the code and from 1 in the names shown.
    EXPECT_EQ(KeyboardProfileName(1), "Profile 2 on the keyboard");
    const QString folder = QString::fromStdString(UserDataFolder() + "/");
    for (int r = 0; r < 3; ++r) {
        // Column 0 carries the check box and no text.
        EXPECT_EQ(List().topLevelItem(r)->text(0), QString());
        EXPECT_EQ(List().topLevelItem(r)->text(2), folder);
    }
    EXPECT_EQ(CheckedRows(), std::vector<int>{1});
    EXPECT_FALSE(dialog_->ApplyEnabled());
    QStringList captions;
    for (int c = 0; c < 3; ++c)
        captions << List().headerItem()->text(c);
    EXPECT_EQ(captions, (QStringList{QString::fromStdString(Text("PROFILE_COLUMN_ACTIVE")),
                                     QString::fromStdString(Text("PROFILE_COLUMN_NAME")),
                                     QString::fromStdString(Text("PROFILE_COLUMN_PATH"))}));

    // Checking another row unchecks the first; F1 opens the help.
    Check(2);
    EXPECT_EQ(CheckedRows(), std::vector<int>{2});
    EXPECT_TRUE(dialog_->ApplyEnabled());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the help counter can be read on the next
    // line.
    QApplication::sendEvent(dialog_.get(), &f1);
    EXPECT_EQ(helpShown_, 1);

    // A later opening starts afresh from the keyboard's three profiles.
    chooser_.answers = {files_.File("x.fwc")};
    Click(IDC_PROFILE_ADD);
    // Cancel drops both the added row and the tick on row 2, neither of which was applied; the
    // next opening shows three rows with profile 1 checked again.
    Click(IDC_PROFILE_CANCEL);
    EXPECT_FALSE(dialog_->IsOpen());
    Open();
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_EQ(CheckedRows(), std::vector<int>{1});
}

TEST_F(ProfileManagerTest, RowButtonsChangeTheListThatApplyStores) {
    // A row for a keyboard profile is stored as the path of the working file, whichever profile it
    // names, while a file row is stored under its own path. Three keyboard rows and one file
    // therefore give "4", the working path three times and the file.
    const std::string working = UserDataFolder() + "/$Profile0.fwc";
    const std::string loaded = RemappedProfileFile("loaded.fwc");
    const std::string added = files_.File("added.fwc");
    const std::string p1 = KeyboardProfileName(0), p2 = KeyboardProfileName(1),
                      p3 = KeyboardProfileName(2);
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::vector<std::string> titles;
        int selected; // the row selected afterwards
        std::vector<std::string> stored;
    } cases[] = {
        {"add makes an empty profile file",
         [&] {
             chooser_.answers = {added};
             Click(IDC_PROFILE_ADD);
         },
         {p1, p2, p3, "added"},
         3,
         {"4", working, working, working, added}},
        {"load takes the file as it is",
         [&] {
             chooser_.answers = {loaded};
             Click(IDC_PROFILE_LOAD);
         },
         {p1, p2, p3, "loaded"},
         3,
         {"4", working, working, working, loaded}},
        {"delete selects the row that took its place",
         [&] {
             chooser_.answers = {loaded};
             Click(IDC_PROFILE_LOAD);
             // Load has selected the new row 3, so row 1 is selected by hand. Deleting it moves
             // the third profile up to row 1, which is then the selected one.
             List().setCurrentItem(List().topLevelItem(1));
             Click(IDC_PROFILE_DELETE);
         },
         {p1, p3, "loaded"},
         1,
         {"3", working, working, loaded}},
        {"delete of the last row selects the one before",
         [&] {
             chooser_.answers = {loaded};
             Click(IDC_PROFILE_LOAD);
             // Needs no selection of its own: Load left its new row 3 selected. With no row below
             // to take its place, the selection falls back to row 2.
             Click(IDC_PROFILE_DELETE);
         },
         {p1, p2, p3},
         2,
         {"3", working, working, working}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.steps();
        EXPECT_EQ(Titles(), c.titles);
        EXPECT_EQ(List().indexOfTopLevelItem(List().currentItem()), c.selected);
        // Asserted before Apply, since a change to the rows alone, with no new tick, has to enable
        // the button.
        ASSERT_TRUE(dialog_->ApplyEnabled());
        EXPECT_TRUE(dialog_->Apply());
        EXPECT_FALSE(dialog_->ApplyEnabled());
        EXPECT_EQ(StoredList(), c.stored);
        EXPECT_EQ(keyboard_->ActiveProfile(), 0); // a file row that is not checked does nothing
        // Closes the dialog so that the next case opens with the keyboard's three profiles again
        // and not with the rows of this one.
        dialog_->reject();
    }
    // The test never wrote this file; the Add button created it, and it has to be a valid profile
    // file.
    EXPECT_EQ(ValidateProfileFile(added), 1);
    // The requests pile up over the cases in the order of the clicks: the first is Add, which
    // saves, and the second is Load, which opens.
    EXPECT_EQ(chooser_.requests[0].mode, FileChooserMode::kSave);
    EXPECT_EQ(chooser_.requests[0].folder, UserDataFolder());
    EXPECT_EQ(chooser_.requests[0].name, Text("PROFILE_NEW"));
    EXPECT_EQ(chooser_.requests[1].mode, FileChooserMode::kOpen);

    // A chooser that is cancelled, or a new file that cannot be made, adds nothing.
    Open();
    // Answers are used in order: Load gets the cancelled chooser, then Add gets a path in a folder
    // that does not exist.
    chooser_.answers = {std::nullopt, files_.File("no-such-folder/new.fwc")};
    Click(IDC_PROFILE_LOAD);
    Click(IDC_PROFILE_ADD);
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_FALSE(dialog_->ApplyEnabled());
    // One message for two failed attempts: cancelling the chooser is silent, and the file that
    // could not be made is named.
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{Text(
                                     "MAIN_PROMPT_EXPORT", files_.File("no-such-folder/new.fwc"))});
}

TEST(ProfileRowsTest, ACheckedRowKeepsItsMeaningWhenRowsAboveItGo) {
    ProfileRows rows;
    rows.Reset(-1); // active profile unknown: nothing checked
    // With no row checked, Apply neither switches the profile nor loads a file; the action is a
    // reload.
    EXPECT_EQ(ApplyActionOf(rows).kind, ProfileApplyKind::kReload);
    rows.AddFile("/data/mine.fwc");
    rows.SetChecked(2, true);
    // Remove returns the row to select next. Row 1 moved up into place 0, so that is 0.
    EXPECT_EQ(rows.Remove(0), 0);
    // The check follows its row: it was on row 2, and one row above it has gone.
    EXPECT_EQ(rows.CheckedRow(), 1);
    ProfileApplyAction action = ApplyActionOf(rows);
    EXPECT_EQ(action.kind, ProfileApplyKind::kActivate);
    EXPECT_EQ(action.profile, 2); // the profile of the row, not its new position
    // After the removal the rows are profile 1, profile 2 and the file, so row 2 now means the
    // file. Checking it also takes the check from profile 2.
    rows.SetChecked(2, true);
    action = ApplyActionOf(rows);
    EXPECT_EQ(action.kind, ProfileApplyKind::kLoadFile);
    EXPECT_EQ(action.path, "/data/mine.fwc");
    // The last row has no successor, so the row before it is returned. It was also the checked
    // row, which leaves nothing checked.
    EXPECT_EQ(rows.Remove(2), 1);
    EXPECT_EQ(rows.CheckedRow(), -1);
}

TEST_F(ProfileManagerTest, ACheckedKeyboardProfileBecomesActiveOnApply) {
    Open();
    Check(2);
    Click(IDC_PROFILE_OK);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(keyboard_->ActiveProfile(), 2);
    // The active profile is kept in the program as well as on the keyboard, and both have to agree
    // after OK.
    EXPECT_EQ(GetActiveProfile(), 2);
    EXPECT_FALSE(View().ChangesPending());
}

TEST_F(ProfileManagerTest, ACheckedFileIsWrittenToTheKeyboardAndTheActiveProfileStays) {
    // Profile 1 is neither the default 0 nor the file's row 3, so a wrong write of the active
    // profile would show.
    SetActiveProfile(1);
    const std::string file = RemappedProfileFile("mine.fwc");
    Open();
    chooser_.answers = {file};
    Click(IDC_PROFILE_LOAD);
    Check(3);
    keyboard_->ClearReceived();
    Click(IDC_PROFILE_OK);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(prompts_.messages.empty());
    // Never a profile the keyboard does not have: the active profile is not written.
    EXPECT_EQ(keyboard_->ActiveProfile(), 1);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(KeyboardRemapsA(p)) << p;
    // The working profile is the file now.
    ProfileImage working;
    // The file has to arrive in the working file on disk and in the image in memory, so each is
    // checked on its own.
    ASSERT_EQ(LoadProfileFile(WorkingProfileFile(), working), 1);
    EXPECT_EQ(working.Slot(0, KeyCodeToIndex(kKeyA)).type, ASSIGN_KEY);
    // The image is shared state and is read with this lock held.
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    EXPECT_EQ(TheProfileImage().Slot(2, KeyCodeToIndex(kKeyA)).type, ASSIGN_KEY);
}

TEST_F(ProfileManagerTest, ACheckedInvalidFileIsRefusedAndNothingChanges) {
    const std::string bad = files_.File("bad.fwc");
    // Forty thousand bytes of value 1 are not a profile file; the header check is what turns them
    // down.
    ASSERT_TRUE(WriteFileBytes(bad, std::string(40000, '\x01')));
    const std::string workingBefore = ReadFileBytes(WorkingProfileFile());
    Open();
    chooser_.answers = {bad};
    Click(IDC_PROFILE_LOAD);
    // Load accepted the bad file as a row without complaint. Its contents are judged when the
    // checked row is applied.
    Check(3);
    // Forgets the commands sent so far, so that the empty list expected below speaks for OK alone.
    keyboard_->ClearReceived();
    Click(IDC_PROFILE_OK);
    EXPECT_TRUE(dialog_->isVisible()); // the user may uncheck it or load another file
    EXPECT_TRUE(dialog_->ApplyEnabled());
    // Two messages in this order: the format error with the file and the reason, then the general
    // one about the failed import.
    EXPECT_EQ(prompts_.messages,
              (std::vector<std::string>{Text("PROFILE_FORMAT_ERROR", bad) + " (bad header)",
                                        Text("MAIN_PROMPT_INPORT")}));
    EXPECT_TRUE(CommandsReceived().empty());
    EXPECT_EQ(ReadFileBytes(WorkingProfileFile()), workingBefore);
}

TEST_F(ProfileManagerTest, CancelAndAnUnchangedOkLeaveEverythingAsItWas) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        {
            // The inner braces release the lock before the dialog opens, so no button is clicked
            // while the test holds it.
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            TheProfileImage().Slot(0, KeyCodeToIndex(kKeyA)) = kAToB; // an edit not yet applied
        }
        View().SetChangesPending(true);
        Open();
        if (!ok) {
            // Cancel gets a new row and a new tick to throw away, while the OK round changes
            // nothing in the dialog.
            chooser_.answers = {RemappedProfileFile("new.fwc")};
            Click(IDC_PROFILE_LOAD);
            Check(2);
        }
        keyboard_->ClearReceived();
        Click(ok ? IDC_PROFILE_OK : IDC_PROFILE_CANCEL);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_FALSE(dialog_->IsOpen());
        // An unchanged OK does not write the list either, not even the three rows it shows.
        EXPECT_TRUE(StoredList().empty());
        EXPECT_TRUE(CommandsReceived().empty());
        EXPECT_EQ(keyboard_->ActiveProfile(), 0);
        // The edit in the main window survives: it is still marked as pending, and the image still
        // holds it below.
        EXPECT_TRUE(View().ChangesPending());
        EXPECT_TRUE(prompts_.questions.empty());
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        EXPECT_EQ(TheProfileImage().Slot(0, KeyCodeToIndex(kKeyA)).type, ASSIGN_KEY);
    }
}

TEST_F(ProfileManagerTest, ApplyAsksFirstWhetherToApplyTheMainWindowsPendingEdits) {
    // "No" runs first, while key A on the keyboard is still without the remap; the "Yes" round
    // writes it there for good.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        SetActiveProfile(0);
        // The round before left profile 1 active, so each round goes back to profile 0 and its
        // working profile before making the edit.
        ReloadWorkingProfile(0);
        {
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            TheProfileImage().Slot(0, KeyCodeToIndex(kKeyA)) = kAToB;
        }
        View().SetChangesPending(true);
        prompts_.questions.clear();
        prompts_.answers = {yes};
        Open();
        Check(1);
        Click(IDC_PROFILE_APPLY);
        EXPECT_EQ(prompts_.questions, std::vector<std::string>{Text("PROFILE_SELECT_PROMPT")});
        EXPECT_EQ(keyboard_->ActiveProfile(), 1);
        // The edit belongs to profile 0 although the dialog switches to profile 1. With "Yes" it
        // has to be written before the switch, or it would land in the wrong profile.
        EXPECT_EQ(KeyboardRemapsA(0), yes); // applied to the profile it was made in, or dropped
        EXPECT_FALSE(View().ChangesPending());
        dialog_->reject();
    }
}

} // namespace
} // namespace qelvar
