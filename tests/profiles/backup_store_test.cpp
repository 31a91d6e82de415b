// The backups made before every overwrite of the keyboard's configuration: their names, the
// rotation that keeps the newest, a backup that cannot be written stopping the write, and a
// restore that gives the keyboard back exactly what it held.
#include "profiles/backup_store.h"

#include "arrived_keyboard_fixture.h"
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/key_conversions.h"
#include "model/macro_area.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "profiles/backup_file.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// A local time on 5 March 2024. tm_isdst of -1 lets mktime work out daylight saving itself, so the
// hour is not shifted by a wrong guess.
std::tm Moment(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return t;
}

// The number follows the trigger and is left out when it is 1. Parsing goes the other way:
// "apply-12" splits into trigger and number 12, while "firmware-update" stays whole because its
// last part is not a number.
TEST(BackupNameTest, NamesCarryTheMomentTheTriggerAndASequence) {
    const std::tm t = Moment(7, 8, 9);
    EXPECT_EQ(BackupFileName(t, 1), "backup-20240305-070809.fwc");
    EXPECT_EQ(BackupFileName(t, 2, "import"), "backup-20240305-070809-import-2.fwc");

    struct Case {
        const char* name;
        bool valid;
        int sequence;
        const char* trigger;
    } cases[] = {
        {"backup-20240305-070809.fwc", true, 1, ""},
        {"backup-20240305-070809-3.fwc", true, 3, ""},
        {"backup-20240305-070809-firmware-update.fwc", true, 1, "firmware-update"},
        {"backup-20240305-070809-apply-12.fwc", true, 12, "apply"},
        {"backup-20240305-070809-1.fwc", false, 0, ""},     // sequence 1 carries no number
        {"backup-20241305-070809.fwc", false, 0, ""},       // month 13
        {"backup-20240305-070809-Apply.fwc", false, 0, ""}, // not a trigger word
        {"backup-20240305-070809-.fwc", false, 0, ""},
        {"backup-20240305-0708.fwc", false, 0, ""},
        {"backup-20240305-070809.fwc.tmp-12-1", false, 0, ""}, // a write in progress
        {"profile.fwc", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BackupEntry> e = ParseBackupName(c.name);
        ASSERT_EQ(e.has_value(), c.valid);
        if (!e)
            continue;
        EXPECT_EQ(e->sequence, c.sequence);
        EXPECT_EQ(e->trigger, c.trigger);
        // The time is taken from the name, so no file needs to exist for this test.
        EXPECT_EQ(e->TimeText(), "2024-03-05 07:08:09");
    }
}

TEST(BackupStoreTest, TheNewestAreKeptAndOnlyBackupsAreRemoved) {
    TempDir dir;
    BackupStore store(dir.File("backups"));
    // Made by hand so that a foreign file can lie there before the first save and go through every
    // rotation.
    ASSERT_TRUE(std::filesystem::create_directory(store.Folder()));
    ASSERT_TRUE(WriteFileBytes(store.Folder() + "/notes.txt", "mine"));
    ProfileImage image;
    image.MakeEmpty();
    std::tm t = Moment(10, 0, 0);
    const std::time_t start = std::mktime(&t);
    std::vector<std::string> written;
    // i / 2 moves the clock one second every two saves, from 10:00:00 for i = 0 to 10:00:10 for i
    // = 20. Apply and import take turns, starting with apply.
    for (int i = 0; i < 21; ++i) {
        // Two backups share each second: the second one is numbered.
        const BackupResult r = store.Save(
            image, i % 2 ? BackupTrigger::kImport : BackupTrigger::kApply, start + i / 2);
        ASSERT_TRUE(r.ok()) << r.problem;
        written.push_back(r.path);
    }
    const std::vector<BackupEntry> kept = store.List();
    ASSERT_EQ(kept.size(), kBackupsKept);
    EXPECT_EQ(kept.front().path, written.back()); // newest first
    // Of the 21 saves only written[0] is pushed out, which puts the limit at 20. It shares its
    // second with written[1], so the number decides which of the two is older.
    EXPECT_EQ(kept.back().path, written[1]);
    EXPECT_FALSE(std::filesystem::exists(written[0]));
    // Numbers are counted per second and not per trigger: the apply backup had the first place in
    // that second, so the import gets 2.
    EXPECT_EQ(std::filesystem::path(written[1]).filename(), "backup-20240305-100000-import-2.fwc");
    EXPECT_EQ(kept.front().size, kProfileBlockSize);
    // The name does not parse as a backup, so neither the list nor the rotation touches it.
    EXPECT_TRUE(std::filesystem::exists(store.Folder() + "/notes.txt"));
    // An empty name means the newest backup. Otherwise a bare name or the full path is matched,
    // but a path in another folder is not, even when its last part fits.
    EXPECT_EQ(store.Find("")->path, written.back());
    EXPECT_EQ(store.Find(kept[3].name)->path, kept[3].path);
    EXPECT_EQ(store.Find(kept[3].path)->path, kept[3].path);
    EXPECT_FALSE(store.Find("/elsewhere/" + kept[3].name));
    EXPECT_FALSE(store.Find("notes.txt"));

    // A store whose folder cannot be made writes nothing and says why.
    ASSERT_TRUE(WriteFileBytes(dir.File("file"), "x"));
    // A regular file stands where the folder should be; the message has to name that path.
    const BackupResult failed = BackupStore(dir.File("file")).Save(image, BackupTrigger::kApply);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.problem.find(dir.File("file")), std::string::npos);
}

// Starts each test with an arrived keyboard, an empty working profile file and an empty
// configuration in memory.
class KeyboardBackupTest : public test::ArrivedKeyboardTest {
protected:
    void SetUp() override {
        ArrivedKeyboardTest::SetUp();
        // Arrive uses ASSERT, which only leaves Arrive itself; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(Arrive());
        ASSERT_EQ(CreateEmptyProfile(WorkingProfileFile(), 0, false), 1);
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().MakeEmpty();
    }
    // The three key maps and the macro area up to its size, as the keyboard holds them.
    std::vector<uint8_t> Held() const {
        std::vector<uint8_t> out;
        for (int p = 0; p < 3; ++p) {
            const auto map = kb_->KeyMap(p);
            out.insert(out.end(), map.begin(), map.end());
        }
        const auto area = kb_->MacroArea();
        // Bytes beyond the size in the header are left out, so remains of a longer area written
        // earlier do not count as a difference.
        const size_t size = MacroAreaHeader::Decode(area.data()).totalSize;
        out.insert(out.end(), area.begin(), area.begin() + ptrdiff_t(size));
        return out;
    }
    // One macro on the given key in the first profile, and the same key sent by 0x030 in the
    // third. Different keys and name lengths make two configurations differ in the key maps and in
    // the macro area.
    static ProfileImage Configuration(uint16_t key, const std::string& macroName) {
        ProfileImage image;
        image.MakeEmpty();
        MacroRecord m;
        m.id = 1;
        m.SetNameUtf8(macroName);
        m.actions = {{10, 0x01E, 0}, {0, 0x01E, 1}};
        image.macros = {m};
        image.Slot(0, KeyCodeToIndex(key)) = {ASSIGN_MACRO, 0, 1, 0, 0};
        image.Slot(2, KeyCodeToIndex(0x030)) = {ASSIGN_KEY, 0, key, 0, 0};
        return image;
    }
};

TEST_F(KeyboardBackupTest, RestoringTheBackupOfAnImportGivesBackWhatTheKeyboardHeld) {
    TempDir dir;
    ProfileImage before = Configuration(0x01E, "before");
    ProfileImage after = Configuration(0x02C, "after, longer");
    ASSERT_TRUE(SaveProfileFile(dir.File("before.fwc"), before, false));
    ASSERT_TRUE(SaveProfileFile(dir.File("after.fwc"), after, false));
    ASSERT_TRUE(ImportProfileFile(dir.File("before.fwc")));
    // Taken after the first import. The second import backs up this state, so its backup is the
    // one to restore.
    const std::vector<uint8_t> held = Held();

    ASSERT_TRUE(ImportProfileFile(dir.File("after.fwc")));
    // Without a real difference here, the comparison after the restore would prove nothing.
    ASSERT_NE(Held(), held);
    const std::vector<BackupEntry> backups = BackupStore::OfUser().List();
    // One backup for each import, newest first: backups[0] holds "before", and the older one holds
    // what the keyboard had before either import.
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].trigger, "import");

    ASSERT_TRUE(RestoreBackup(backups[0]));
    EXPECT_EQ(Held(), held);
    const std::vector<BackupEntry> now = BackupStore::OfUser().List();
    ASSERT_EQ(now.size(), 3u); // the restore kept what it replaced, too
    EXPECT_EQ(now[0].trigger, "restore");
}

TEST_F(KeyboardBackupTest, ABackupThatCannotBeWrittenStopsTheWriteUnlessTheUserGoesOn) {
    // The backups folder cannot be made: a file has its name.
    ASSERT_TRUE(WriteFileBytes(BackupStore::OfUser().Folder(), "in the way"));
    const std::vector<uint8_t> held = Held();
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        // A change the keyboard does not have yet, so a write that goes through shows in Held().
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    }
    // The refusal must come first: going on writes to the keyboard, and held would no longer be
    // its state.
    for (bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        View().SetChangesPending(true);
        // Answers each question with goOn, which decides whether Apply writes without a backup.
        test::RecordingPrompts prompts(goOn);
        EXPECT_EQ(ApplyPendingChanges(), goOn);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].find(BackupStore::OfUser().Folder()), std::string::npos);
        // A stopped write leaves the edits pending.
        EXPECT_EQ(View().ChangesPending(), !goOn);
        EXPECT_EQ(Held() == held, !goOn);
    }

    // Without the keyboard's configuration there is nothing to back up, and that is said.
    std::filesystem::remove(BackupStore::OfUser().Folder());
    // The file in the way is gone, so now only reading the keyboard can fail, and the question
    // must give that reason.
    kb_->RejectCommand(2);
    View().SetChangesPending(true);
    test::RecordingPrompts prompts;
    EXPECT_FALSE(ApplyPendingChanges());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].find(GetText("BACKUP_READ_FAILED")), std::string::npos);
    EXPECT_TRUE(BackupStore::OfUser().List().empty());
}

} // namespace
} // namespace qelvar
