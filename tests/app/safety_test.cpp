// The window's part in safe writes: Apply backs up first and its tooltip sums up the pending
// changes, "Show Changes..." lists them, "Restore a Backup..." writes the chosen one back.
#include "app_fixture.h"

#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/backup_store.h"
#include "profiles/profile_image.h"
#include "skin/png_button.h"

#include <QEnterEvent>
#include <QTreeWidget>

#include <filesystem>

namespace qelvar {
namespace {

using test::MainWindowTest;

// Takes one edit through the whole safe write: it is summed up, listed, applied with a backup
// first, and then undone from that backup. Edit changes the shared profile image under
// ConfigurationLock and marks the window as pending; the tests then act through the Apply button
// and the menu commands. SetBackupChooser and SetChangesViewer hand the window a callback that
// answers or records at once, so no dialog waits for a user. Results are read back from keyboard_,
// the image and the user's BackupStore.
constexpr uint16_t kA = 0x01E, kB = 0x030;

class SafetyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Has to come before Start and the tests: the store is the user's and not one test's, so
        // leftovers would break the exact counts of one and two backups below.
        std::filesystem::remove_all(BackupStore::OfUser().Folder());
        Start(true);
        ASSERT_TRUE(WaitForArrival());
    }
    // A with B's function and one new macro, waiting for Apply.
    void Edit() {
        {
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            TheProfileImage().Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_KEY, 0, kB, 0, 0};
            MacroRecord m;
            m.id = 1;
            m.SetNameUtf8("greeting");
            m.actions = {{10, kA, 0}, {0, kA, 1}};
            TheProfileImage().macros = {m};
        }
        // The image was changed directly, so the window has to be told. The check that Apply
        // clears the pending state means something only because it was set here.
        window_->SetChangesPending(true);
    }
};

TEST_F(SafetyTest, ApplySaysWhatItWillWriteAndBacksUpFirst) {
    Edit();
    CPngButton* apply = ButtonNamed("CONTROL2_APPLY");
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(apply, &enter);
    EXPECT_EQ(apply->TooltipText().toStdString(),
              FormatText(GetText("APPLY_TIP"),
                         GetText("CHANGES_ONE_KEY") + ", " + GetText("CHANGES_ONE_MACRO")));

    const auto factory = keyboard_->KeyMap(0);
    apply->click();
    EXPECT_FALSE(window_->ChangesPending());
    // A map entry takes 3 bytes, so 64 * 3 + 2 is the last byte of entry 64, which is A's; 0x05 is
    // the USB usage of B.
    EXPECT_EQ(keyboard_->KeyMap(0)[64 * 3 + 2], 0x05); // A now types B
    const std::vector<BackupEntry> backups = BackupStore::OfUser().List();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].trigger, "apply");

    // The backup goes back through the menu's list, which shows every backup.
    std::vector<BackupEntry> offered;
    window_->SetBackupChooser([&](QWidget*, const std::vector<BackupEntry>& list) {
        offered = list;
        return std::optional<BackupEntry>(list.front());
    });
    window_->RunMenuCommand(ID_RESTORE_BACKUP);
    // Still one: the list is handed over before the restore saves its own backup, which the last
    // check of this test finds at the front.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(keyboard_->KeyMap(0), factory);
    ASSERT_FALSE(prompts_->messages.empty());
    EXPECT_EQ(prompts_->messages.back(),
              FormatText(GetText("RESTORE_DONE"), backups[0].TimeText()));
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    EXPECT_EQ(TheProfileImage().Slot(0, KeyCodeToIndex(kA)).type, ASSIGN_DEFAULT);
    EXPECT_EQ(BackupStore::OfUser().List().front().trigger, "restore");
}

TEST_F(SafetyTest, ShowChangesListsThePendingChangesAgainstTheKeyboard) {
    Edit();
    std::vector<std::string> shown;
    window_->SetChangesViewer(
        [&](QWidget*, const std::vector<std::string>& lines) { shown = lines; });
    window_->RunMenuCommand(ID_SHOW_CHANGES);
    // The first line is the summary that the Apply tooltip also shows. The macro area grows by 30
    // bytes, from 16 to 46, for two actions and an eight-letter name.
    const std::vector<std::string> expected = {
        GetText("CHANGES_ONE_KEY") + ", " + GetText("CHANGES_ONE_MACRO"),
        FormatText(GetText("CHANGES_PROFILE"), 1L),
        "    A: default \u2192 key B",
        GetText("CHANGES_MACROS_TITLE"),
        "    " + FormatText(GetText("CHANGES_MACRO_ADDED"), std::string("greeting")),
        FormatText(GetText("CHANGES_AREA"), std::string("16 \u2192 46 / 16384")),
    };
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(window_->ChangesPending()); // looking changes nothing
}

TEST_F(SafetyTest, TheBackupListShowsEachBackupAndSelectsTheNewest) {
    ProfileImage image;
    image.MakeEmpty();
    BackupStore store = BackupStore::OfUser();
    ASSERT_TRUE(store.Save(image, BackupTrigger::kImport, 1700000000).ok());
    ASSERT_TRUE(store.Save(image, BackupTrigger::kFirmwareUpdate, 1700000100).ok());
    BackupListDialog dialog(store.List(), window_.get());
    QTreeWidget* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The store lists the newest first, so the backup stamped 100 seconds later is row 0 and the
    // import is row 1.
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(),
              GetText("BACKUP_MADE_BEFORE_FIRMWARE_UPDATE"));
    EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "32832");
    EXPECT_EQ(dialog.Selected()->trigger, "firmware-update");
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(dialog.Selected()->trigger, "import");
}

} // namespace
} // namespace qelvar
