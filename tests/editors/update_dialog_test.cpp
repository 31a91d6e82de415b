// The firmware update dialog: choosing the program, the backup, and Update with its checks,
// automatic backup, boot request and program start, in the order that keeps the keyboard out
// of boot mode whenever the update cannot go on.
#include "dialog_fixture.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "editors/update_dialog.h"
#include "platform/paths.h"
#include "profiles/backup_store.h"
#include "profiles/profile_file.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Runs the firmware update dialog against a fixture keyboard and checks how far Update gets before
// it stops. The path is: check the chosen program, back up the configuration, send the boot
// request, start the program. Each refusal test looks at the commands sent, the programs started
// and the backups left, to show that later steps were not reached. Most tests use a starter that
// merely records; two use the real one with small shell scripts.
constexpr int kBootCommand = 0xEE;

// Records each start and answers as told, without starting anything.
class RecordingStarter final : public ProgramStarter {
public:
    StartResult Start(const std::string& program, const std::vector<std::string>&,
                      const std::string&) override {
        started.push_back(program);
        return result;
    }
    std::vector<std::string> started;
    // A test can set another result to have the start reported as failed.
    StartResult result = StartResult::kStarted;
};

class UpdateDialogTest : public test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Set for every test, so no program really runs unless a test asks for it. Tests that
        // replace the pointer later rely on the dialog reading it from services_ when it starts
        // the program.
        services_.programs = &recorder_;
        dialog_ = std::make_unique<CQelvar_DlgUpdate>(services_, nullptr);
        dialog_->show();
        ASSERT_TRUE(dialog_->isVisible()) << "the skin beside the program is missing";
    }
    void TearDown() override {
        // The dialog goes first, as it works on services_ of the base fixture.
        dialog_.reset();
        DialogTest::TearDown();
    }

    // An executable shell script that writes its arguments and folder to `marker`.
    std::string Script(const std::string& name, const std::string& marker,
                       const std::string& interpreter = "/bin/sh") {
        std::string path = files_.File(name);
        // The script writes its argument count and its working folder, for example "0
        // /some/folder". The quotes around the marker keep a path with spaces in one piece.
        EXPECT_TRUE(
            WriteFileBytes(path, "#!" + interpreter + "\necho \"$# $(pwd)\" > '" + marker + "'\n"));
        ::chmod(path.c_str(), 0755);
        return path;
    }
    void Choose(const std::string& program) {
        chooser_.answers = {program};
        dialog_->Open();
        // Stops the helper when the choice did not reach the dialog, since Update would then fail
        // for a different reason than the one under test.
        ASSERT_EQ(dialog_->SelectedProgram(), program);
    }
    std::vector<std::string> Backups() const {
        // Collects what is in the user's backup store, which is where the automatic backups go.
        std::vector<std::string> found;
        for (const auto& e : BackupStore::OfUser().List())
            found.push_back(e.path);
        return found;
    }
    std::string PathShown() {
        return dialog_->Controls().Get<QLabel>(IDC_UPDATE_PATH)->text().toStdString();
    }

    test::TempDir files_;
    RecordingStarter recorder_;
    std::unique_ptr<CQelvar_DlgUpdate> dialog_;
};

TEST_F(UpdateDialogTest, OpenChoosesFromThePackageFolderAndCancellingEmptiesTheChoice) {
    EXPECT_EQ(PathShown(), Text("UPDATE_NO_PROGRAM"));
    Choose("/opt/vendor/flash-tool");
    EXPECT_EQ(chooser_.requests.back().mode, FileChooserMode::kOpen);
    EXPECT_EQ(chooser_.requests.back().folder, GetProgramPaths().packageFolder);
    EXPECT_EQ(PathShown(), "/opt/vendor/flash-tool");
    // The one queued answer has been used, so this chooser returns nothing. That clears the
    // earlier choice instead of keeping it.
    dialog_->Open(); // cancelled
    EXPECT_EQ(dialog_->SelectedProgram(), "");
    EXPECT_EQ(PathShown(), Text("UPDATE_NO_PROGRAM"));
}

TEST_F(UpdateDialogTest, UpdateRefusesBeforeTheBootRequestWhenTheProgramCannotRun) {
    const std::string plain = files_.File("plain.sh");
    // A proper script in content, so the missing execute permission is the one reason left to
    // refuse it.
    ASSERT_TRUE(WriteFileBytes(plain, "#!/bin/sh\n"));
    ::chmod(plain.c_str(), 0644);
    struct Case {
        const char* name;
        std::string program;
        std::string message;
    } cases[] = {
        {"nothing chosen", "", Text("UPDATE_SELECT_FILE")},
        {"a file that is gone", files_.File("gone"), Text("UPDATE_SELECT_FILE")},
        {"a file without execute permission", plain, Text("UPDATE_NOT_EXECUTABLE", plain)},
        {"a folder", files_.Path(), Text("UPDATE_NOT_EXECUTABLE", files_.Path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.messages.clear();
        // The case without a program has to come first: a choice stays in the dialog after a
        // refusal, and later cases replace it but never clear it.
        if (!c.program.empty())
            Choose(c.program);
        EXPECT_FALSE(dialog_->Update());
        EXPECT_EQ(prompts_.messages, std::vector<std::string>{c.message});
        // No command at all may have been sent, neither the reads of a backup nor the boot
        // request.
        EXPECT_TRUE(CommandsReceived().empty());
        EXPECT_TRUE(recorder_.started.empty());
        EXPECT_TRUE(dialog_->isVisible());
    }
    EXPECT_FALSE(keyboard_->InBootMode());
    EXPECT_TRUE(Backups().empty());
}

TEST_F(UpdateDialogTest, WithoutTheKeyboardTheProgramIsNotStarted) {
    // A program that could run, so the missing keyboard is what stops the update.
    const std::string program = Script("update.sh", files_.File("ran"));
    struct Case {
        const char* name;
        bool watcherNoticed;      // the keyboard's removal is known already
        std::deque<bool> answers; // to "the backup failed, update anyway?"
        std::vector<std::string> messages;
    } cases[] = {
        {"known to be gone", true, {}, {Text("UPDATE_BOOT_FAILED")}},
        {"gone unnoticed, the user goes on", false, {true}, {Text("UPDATE_BOOT_FAILED")}},
        {"gone unnoticed, the user stops", false, {false}, {}},
    };
    keyboard_->Unplug();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 0 the dialog knows that the keyboard is gone, skips the backup and reports the
        // failed boot request without a question. With 1 it tries the backup, which fails, and
        // asks whether to go on.
        Device().connected = c.watcherNoticed ? 0 : 1;
        prompts_.messages.clear();
        prompts_.questions.clear();
        prompts_.answers = c.answers;
        Choose(program);
        EXPECT_FALSE(dialog_->Update());
        EXPECT_EQ(prompts_.messages, c.messages);
        EXPECT_EQ(prompts_.questions.size(), c.watcherNoticed ? 0u : 1u);
        EXPECT_TRUE(recorder_.started.empty());
        // The choice is kept because the program was never started, so the user can plug the
        // keyboard in and press Update again.
        EXPECT_EQ(dialog_->SelectedProgram(), program);
        EXPECT_TRUE(Backups().empty()); // no partial backup either
    }
    // Questions are cleared in each round, so this is the one from the last case.
    EXPECT_EQ(prompts_.questions, std::vector<std::string>{Text("UPDATE_AUTO_BACKUP_FAILED")});
}

TEST_F(UpdateDialogTest, UpdateBacksUpPutsTheKeyboardIntoBootModeAndStartsTheProgram) {
    services_.programs = &starter_; // a real start of a small script
    const std::string marker = files_.File("ran");
    // The space in the name shows that the path reaches the start as one piece and is not split
    // into a program and an argument.
    const std::string program = Script("update tool.sh", marker);
    Choose(program);
    ASSERT_TRUE(dialog_->Update());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->SelectedProgram(), "");
    // The boot request was the last thing sent; the keyboard has left the bus.
    ASSERT_FALSE(CommandsReceived().empty());
    EXPECT_EQ(CommandsReceived().back(), kBootCommand);
    EXPECT_TRUE(keyboard_->InBootMode());
    // The program runs on its own after Update returns, so the marker file may take a moment to
    // appear.
    ASSERT_TRUE(test::WaitUntil([&] { return !ReadFileBytes(marker).empty(); }));
    EXPECT_EQ(ReadFileBytes(marker).substr(0, 2), "0 "); // started with no arguments
    // The automatic backup holds the keyboard's configuration and is named in the dialog.
    ASSERT_EQ(Backups().size(), 1u);
    // The path the dialog remembers has to be that of the single file in the store.
    EXPECT_EQ(Backups()[0], dialog_->AutomaticBackup());
    EXPECT_EQ(ValidateProfileFile(dialog_->AutomaticBackup()), 1);
    EXPECT_EQ(dialog_->Controls().Get<QLabel>(IDC_UPDATE_BACKUP_NOTE)->text().toStdString(),
              Text("UPDATE_AUTO_BACKUP_DONE", dialog_->AutomaticBackup()));
}

TEST_F(UpdateDialogTest, AProgramThatFailsToStartAfterTheBootRequestSaysSo) {
    services_.programs = &starter_;
    // Executable, but its interpreter does not exist: only the start itself can find out.
    const std::string program = Script("broken.sh", files_.File("ran"), "/no/such/shell");
    Choose(program);
    EXPECT_FALSE(dialog_->Update());
    EXPECT_TRUE(keyboard_->InBootMode());
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{Text("UPDATE_START_FAILED", program)});
    EXPECT_TRUE(dialog_->isVisible());
    // The choice is used up: a second Update asks for a program.
    EXPECT_FALSE(dialog_->Update());
    // The program is chosen anew after a start was tried, unlike after a failed boot request,
    // which keeps the choice.
    EXPECT_EQ(prompts_.messages.back(), Text("UPDATE_SELECT_FILE"));
}

TEST_F(UpdateDialogTest, BackupSavesTheImageOrSaysItFailedWithoutAPartialFile) {
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        // One macro marks the image, so that the saved file can be told from an empty one when it
        // is loaded again.
        TheProfileImage().macros.resize(1);
        TheProfileImage().macros[0].id = 7;
    }
    const std::string good = files_.File("saved.fwc");
    const std::string blocker = files_.File("a-file");
    ASSERT_TRUE(WriteFileBytes(blocker, "x"));
    const std::string intoAFile = blocker + "/saved.fwc"; // its folder is a file
    // One answer for each of the three Backup calls below: a good path, an impossible one and a
    // cancelled chooser.
    chooser_.answers = {good, intoAFile, std::nullopt};
    dialog_->Backup();
    dialog_->Backup();
    dialog_->Backup(); // cancelled: nothing happens
    EXPECT_EQ(prompts_.messages,
              (std::vector<std::string>{Text("UPDATE_BACKUP_DONE", good),
                                        Text("UPDATE_BACKUP_FAILED", intoAFile)}));
    ProfileImage saved;
    ASSERT_EQ(LoadProfileFile(good, saved), 1);
    EXPECT_EQ(saved.macros.size(), 1u);
    EXPECT_EQ(chooser_.requests[0].mode, FileChooserMode::kSave);
    EXPECT_EQ(chooser_.requests[0].defaultSuffix, "fwc");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(files_.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // the good backup and the blocking file: nothing half-written
    // This backup writes the image already in memory, so the keyboard is not asked for anything.
    EXPECT_TRUE(CommandsReceived().empty());
}

} // namespace
} // namespace qelvar
