/*
 * Tests the path between the configuration in memory and the keyboard: apply, import, export,
 * reload and profile switch. A write is a begin command, the macro area and key maps in chunks of
 * up to 56 bytes, and an end command; a check that reads the parts back may follow. The virtual
 * keyboard records reports and can refuse, lose or alter a chosen one, so many expectations are
 * counts of reports. The shared image is changed under ConfigurationLock, and tests that apply
 * through the pending flag first need a working profile file.
 */
#include "profiles/config_transfer.h"

#include "arrived_keyboard_fixture.h"
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/key_conversions.h"
#include "model/lighting.h"
#include "model/macro_area.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

// The key A. A key map has three bytes for each matrix position and A is at position 64, hence the
// 64 * 3 in the checks.
constexpr uint16_t kA = 0x01E;

class ConfigTransferTest : public test::ArrivedKeyboardTest {
protected:
    void SetUp() override {
        ArrivedKeyboardTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Arrive());
        // 16384 bytes, enough for the macros used here; the capacity test sets its own values.
        Device().macroCapacity = 128 * 128;
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().MakeEmpty();
        ASSERT_EQ(GetActiveProfile(), 0); // known from now on, as after an arrival
        // Must come last: the reports of the arrival and of the profile query would otherwise be
        // counted by the tests.
        kb_->ClearReceived();
    }
    std::vector<int> CommandsSent() const {
        // Byte 3 of a recorded report is the command.
        std::vector<int> out;
        for (const auto& r : kb_->ReceivedReports())
            out.push_back(r[3]);
        return out;
    }
    // Each action is on A, and the last field alternates 0, 1, 0 and so on. The number of actions
    // sets how many chunks the area needs.
    static MacroRecord Macro(uint16_t id, const std::u16string& name, size_t actions) {
        MacroRecord m;
        m.id = id;
        m.name = name;
        for (size_t i = 0; i < actions; ++i)
            m.actions.push_back({10, kA, uint16_t(i % 2)});
        return m;
    }
    // The reports the backup before an Apply or an import takes: they come first.
    size_t BackupReports() {
        kb_->ClearReceived();
        // Takes a real backup and counts its reports, so a test can name a report of the write
        // that follows as this count plus its place. The backup file stays in the user's store.
        EXPECT_TRUE(BackupKeyboard(BackupTrigger::kApply).ok());
        const size_t n = kb_->ReceivedCount();
        kb_->ClearReceived();
        return n;
    }
    bool Write(int all = 0) {
        // CopyToTransferImage is called with the configuration locked. With 0 it sends the key map
        // of the active profile alone, unless the macro references flag asks for all three.
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        return CopyToTransferImage(all);
    }
};

// Tries the limits one byte apart. With room for everything the names are written; one byte less
// drops them and says so; one byte less than the area without names fails, and not even the begin
// command is sent.
TEST_F(ConfigTransferTest, CapacityDecidesWhetherNamesAreWritten) {
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().macros = {Macro(1, u"ab", 2)};
    }
    const MacroAreaSizes sizes = MacroAreaSize({Macro(1, u"ab", 2)});
    struct Case {
        size_t capacity;
        bool ok;
        bool names;
        const char* message;
    } cases[] = {
        {sizes.withNames, true, true, nullptr},
        {sizes.withNames - 1, true, false, "EXTRA_PROFILE_SPACE_TIGHT"},
        {sizes.withoutNames - 1, false, false, "EXTRA_MACRO_TOO_LONG"},
        {0, false, false, "EXTRA_MACRO_TOO_LONG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        kb_->ClearReceived();
        Device().macroCapacity = int32_t(c.capacity);
        test::RecordingPrompts prompts;
        EXPECT_EQ(Write(), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(kb_->ReceivedReports().empty());
        } else {
            // Byte 6 of the macro area says whether it contains names.
            EXPECT_EQ(kb_->MacroArea()[6], c.names ? 1 : 0);
        }
        EXPECT_EQ(prompts.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(prompts.messages[0], GetText(c.message));
        }
    }
}

TEST_F(ConfigTransferTest, OneProfileApplyOnTheSmallModelSendsTheExpectedReports) {
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().macros = {Macro(1, u"m", 30)};
        TheProfileImage().Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_MACRO, 1, 1, 0, 0};
    }
    const size_t area = MacroAreaSize({Macro(1, u"m", 30)}).withNames;
    // Rounds up to whole chunks: 56 bytes take one report, 57 take two.
    const size_t areaReports = (area + 55) / 56;
    for (bool verify : {false, true}) {
        SCOPED_TRACE(verify);
        WriteVerifyWritesSetting(verify);
        kb_->ClearReceived();
        ASSERT_TRUE(Write());
        // The write; then, when verifying, the macro area and the key map read back.
        const auto sent = CommandsSent();
        // Begin, the area, seven key-map chunks and end. The map of one profile has 378 bytes,
        // which is six chunks of 56 and one of 42.
        const size_t written = 1 + areaReports + 7 + 1;
        // Checking reads the same parts again in the same sizes, so it adds the same number of
        // reports without a frame.
        ASSERT_EQ(sent.size(), written + (verify ? areaReports + 7 : 0));
        EXPECT_EQ(sent.front(), CMD_BEGIN_CONFIG);
        EXPECT_EQ(sent[written - 1], CMD_END_CONFIG);
        for (size_t i = written; i < sent.size(); ++i)
            EXPECT_EQ(sent[i], i < written + areaReports ? CMD_READ_MACRO_AREA : CMD_READ_KEY_MAP);
    }
    WriteVerifyWritesSetting(true);
    auto map = kb_->KeyMap(0);
    EXPECT_EQ(map[64 * 3], 5);
    EXPECT_EQ(map[64 * 3 + 1], 1);
    EXPECT_EQ(map[64 * 3 + 2], 0);
}

TEST_F(ConfigTransferTest, AWriteTheKeyboardDidNotKeepFailsNamingThePart) {
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().macros = {Macro(1, u"m", 30)};
        TheProfileImage().Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    }
    const size_t areaReports = (MacroAreaSize({Macro(1, u"m", 30)}).withNames + 55) / 56;
    // A sits at matrix position 64: bytes 192..194 of the key map, in its fourth report.
    const int keyMapReport = 1 + int(areaReports) + 4;
    // Report 1 is the begin command, so 2 and 3 are the first two macro chunks. An altered chunk
    // differs from its first byte: 56 for the second macro chunk, 168 for the fourth of the key
    // map. A lost one leaves the old bytes, so the map differs only where A changed, at 192.
    struct Case {
        int report;
        SpoiledWrite how;
        const char* part;
        long offset;
    } cases[] = {
        {2, SpoiledWrite::kLost, "VERIFY_PART_MACROS", 0},
        {3, SpoiledWrite::kAltered, "VERIFY_PART_MACROS", 56},
        {keyMapReport, SpoiledWrite::kLost, "VERIFY_PART_KEY_MAP", 192},
        {keyMapReport, SpoiledWrite::kAltered, "VERIFY_PART_KEY_MAP", 168},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // Back to a state unlike the one to be written. If an earlier round's data were still
        // there, a lost chunk would leave no difference to find.
        kb_->SetKeyMap(0, kb_->FactoryKeyMap());
        kb_->SetMacroArea({});
        kb_->SpoilWrite(c.report, c.how);
        test::RecordingPrompts prompts;
        WriteOutcome outcome;
        {
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            EXPECT_FALSE(CopyToTransferImage(0, &outcome));
        }
        EXPECT_TRUE(outcome.notKept);
        std::string part = GetText(c.part);
        // The key-map text has a place for the profile number, and this is profile 1; the macro
        // text has none.
        if (part.find("%d") != std::string::npos)
            part = FormatText(part, 1L);
        // The offset counts from 0 and the chunk from 1: 192 / 56 + 1 and 168 / 56 + 1 both give
        // chunk 4.
        const std::string expected = part + " " +
                                     FormatText(GetText("VERIFY_DIFFERS_AT"), c.offset) + " " +
                                     FormatText(GetText("VERIFY_CHUNK"), c.offset / 56 + 1);
        EXPECT_EQ(outcome.difference, expected);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], FormatText(GetText("VERIFY_FAILED"), expected));
    }
    // A read that fails is a failed check too; an untouched write is kept.
    kb_->ClearReceived();
    // The whole write is 1 + areaReports + 7 + 1 reports; the next one is the first read of the
    // check.
    kb_->RejectCommand(1 + int(areaReports) + 7 + 1 + 1);
    {
        test::RecordingPrompts prompts;
        EXPECT_FALSE(Write());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_NE(prompts.messages[0].find(GetText("VERIFY_NOT_READ")), std::string::npos);
    }
    test::RecordingPrompts prompts;
    EXPECT_TRUE(Write());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ConfigTransferTest, AfterAWriteThatWasNotKeptTheBackupCanBeWrittenBack) {
    EnsureUserDataFolder();
    ASSERT_EQ(CreateEmptyProfile(WorkingProfileFile(), 0, false), 1);
    auto held = kb_->KeyMap(0);
    // The keyboard holds something the image does not, so only the backup can bring it back.
    held[64 * 3] = held[64 * 3 + 1] = held[64 * 3 + 2] = 0; // A disabled on the keyboard
    kb_->SetKeyMap(0, held);
    const auto area = kb_->MacroArea();
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x030)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    }
    for (bool writeBack : {false, true}) {
        SCOPED_TRACE(writeBack);
        kb_->SetKeyMap(0, held);
        const size_t backup = BackupReports();
        // After the backup come begin, one macro chunk and then the first key-map chunk, so it is
        // the third.
        kb_->SpoilWrite(int(backup) + 3, SpoiledWrite::kAltered); // a key-map report
        View().SetChangesPending(true);
        test::RecordingPrompts prompts;
        // The answer to the offer to write the backup back.
        prompts.answers = {writeBack};
        // Fails for both answers: writing the backup back restores the keyboard but does not apply
        // the edits, so they stay pending.
        EXPECT_FALSE(ApplyPendingChanges());
        EXPECT_TRUE(View().ChangesPending());
        ASSERT_EQ(prompts.questions.size(), 1u);
        const std::vector<BackupEntry> backups = BackupStore::OfUser().List();
        ASSERT_FALSE(backups.empty());
        EXPECT_EQ(prompts.questions[0],
                  FormatText(GetText("VERIFY_RESTORE_PROMPT"), backups[0].path));
        // Without the write-back the altered chunk stays on the keyboard.
        EXPECT_EQ(kb_->KeyMap(0) == held, writeBack) << ::testing::PrintToString(prompts.messages);
        EXPECT_EQ(kb_->MacroArea(), area);
    }
    // The edits are still there to be applied.
    EXPECT_TRUE(ApplyPendingChanges());
    EXPECT_EQ(kb_->KeyMap(0)[90 * 3], 0); // B, at matrix position 90
}

TEST_F(ConfigTransferTest, MacroReferencesFlagWritesAllThreeProfilesOnce) {
    SetMacroReferencesFlag(true);
    ASSERT_TRUE(Write(0));
    std::vector<int> keyMapOffsets;
    // Picks the chunk that opens each profile: byte 4 is the length, bytes 5 and 6 the offset with
    // the low byte first. Profiles lie 378 bytes apart, so 0, 378 and 756 show that all three were
    // sent, each cut into chunks from its own start.
    for (const auto& r : kb_->ReceivedReports())
        if (r[3] == CMD_WRITE_KEY_MAP && r[4] == 56 && (r[5] | r[6] << 8) % 378 == 0)
            keyMapOffsets.push_back(r[5] | r[6] << 8);
    EXPECT_EQ(keyMapOffsets, (std::vector<int>{0, 378, 756}));
    auto sent = CommandsSent();
    // All three profiles share one frame. Only a write that succeeds clears the flag, as the
    // unplug test shows from the other side.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), CMD_BEGIN_CONFIG), 1);
    EXPECT_FALSE(MacroReferencesFlag());
}

TEST_F(ConfigTransferTest, AFailedBlockFailsTheWholeWriteAndStillClosesTheFrame) {
    // The macro area takes one chunk; reject the third key-map chunk after it.
    kb_->RejectCommand(1 + 1 + 3);
    EXPECT_FALSE(Write());
    auto sent = CommandsSent();
    // Begin, the macro chunk, three key-map chunks with the refused one last, and end. The
    // remaining four chunks are not sent.
    ASSERT_EQ(sent.size(), 1u + 1u + 3u + 1u);
    EXPECT_EQ(sent.back(), CMD_END_CONFIG);

    kb_->ClearReceived();
    kb_->RejectCommand(2); // the macro area itself
    EXPECT_FALSE(Write());
    sent = CommandsSent();
    EXPECT_EQ(sent, (std::vector<int>{CMD_BEGIN_CONFIG, CMD_WRITE_MACRO_AREA, CMD_END_CONFIG}));
}

TEST_F(ConfigTransferTest, KeyboardUnpluggedDuringTheWriteFails) {
    SetMacroReferencesFlag(true);
    // Six reports are begin, one macro chunk and four of the 21 key-map chunks, so the keyboard
    // goes away inside the first profile.
    kb_->UnplugAfter(6);
    EXPECT_FALSE(Write());
    EXPECT_TRUE(MacroReferencesFlag()); // the next write still covers all profiles
}

TEST_F(ConfigTransferTest, ApplyWithoutChangesSendsNothing) {
    // Nothing is pending yet, so this succeeds without a backup or a write.
    EXPECT_TRUE(ApplyPendingChanges());
    EXPECT_TRUE(kb_->ReceivedReports().empty());
    EnsureUserDataFolder();
    ASSERT_EQ(CreateEmptyProfile(WorkingProfileFile(), 0, false), 1);
    View().SetChangesPending(true);
    // The pending flag alone decides: the image has not changed, yet reports are sent.
    EXPECT_TRUE(ApplyPendingChanges());
    EXPECT_FALSE(View().ChangesPending());
    EXPECT_FALSE(kb_->ReceivedReports().empty());
}

TEST_F(ConfigTransferTest, AreaWithoutTheMarkerReadsAsNoMacros) {
    std::vector<uint8_t> junk(64, 0x33);
    kb_->SetMacroArea(junk);
    auto map = kb_->KeyMap(1);
    map[64 * 3] = 1, map[64 * 3 + 1] = 1, map[64 * 3 + 2] = 2; // A is the right button
    kb_->SetKeyMap(1, map);
    ProfileImage image;
    ASSERT_TRUE(ReadDeviceConfiguration(image));
    // An area without the marker is not an error: the read succeeds with no macros and the key
    // maps are still decoded.
    EXPECT_TRUE(image.macros.empty());
    EXPECT_EQ(image.Slot(1, KeyCodeToIndex(kA)).type, ASSIGN_KEY);
    EXPECT_EQ(image.Slot(1, KeyCodeToIndex(kA)).value, 0x172u);
}

TEST_F(ConfigTransferTest, ImportThenExportGivesBackEveryAssignmentAndMacro) {
    test::TempDir dir;
    ProfileImage image;
    image.MakeEmpty();
    image.macros = {Macro(1, u"first", 4), Macro(2, u"second", 60), Macro(3, u"third", 1)};
    const KeyAssignment kinds[] = {
        {ASSIGN_DISABLED, 0, 0, 0, 0},   {ASSIGN_KEY, 0, 0x030, 0, 0},
        {ASSIGN_KEY, 0, 0x15C, 0, 0},    {ASSIGN_KEY, 0, 0x171, 0, 0},
        {ASSIGN_KEY, 0, 0x162, 0, 0},    {ASSIGN_MACRO, 0, 2, 0, 0},
        {ASSIGN_STOP_MACRO, 0, 0, 0, 0}, {ASSIGN_MEDIA, 0, 17, 0, 0},
        {ASSIGN_FUNCTION, 0, 10, 0, 0},
    };
    const uint16_t keys[] = {0x010, 0x011, 0x012, 0x013, 0x014, 0x015, 0x016, 0x017, 0x018};
    // Moves the kinds on by one key per profile: kinds[0] is on 0x010 in the first, 0x011 in the
    // second and 0x012 in the third. Profiles mixed up on the way would show.
    for (size_t p = 0; p < 3; ++p)
        for (size_t i = 0; i < std::size(kinds); ++i)
            image.Slot(p, KeyCodeToIndex(keys[(i + p) % std::size(keys)])) = kinds[i];
    // A macro on an extra key, whose slots lie apart from those of the ordinary keys.
    image.Slot(2, kExtraKeySlotFirst + 3) = {ASSIGN_MACRO, 0x304, 3, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir.File("in.fwc"), image, true));

    ASSERT_TRUE(ImportProfileFile(dir.File("in.fwc")));
    ASSERT_EQ(ExportDeviceProfiles(dir.File("out.fwc")), 1);
    ProfileImage back;
    ASSERT_EQ(LoadProfileFile(dir.File("out.fwc"), back), 1);
    for (size_t p = 0; p < 3; ++p) {
        // Compares type and value of every slot, also those left at their default; the aux field
        // is not compared.
        for (size_t s = 0; s < kKeyTableSlots; ++s) {
            EXPECT_EQ(back.Slot(p, s).type, image.Slot(p, s).type) << p << " " << s;
            EXPECT_EQ(back.Slot(p, s).value, image.Slot(p, s).value) << p << " " << s;
        }
    }
    EXPECT_EQ(back.macros, image.macros);
}

TEST_F(ConfigTransferTest, AGroupWhoseBeginningOrEndFailsIsAFailedWrite) {
    EnsureUserDataFolder();
    ASSERT_EQ(CreateEmptyProfile(WorkingProfileFile(), 0, false), 1);
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    }
    // Commands after the backup: the beginning, one macro-area chunk, seven key-map chunks,
    // the end.
    const size_t backup = BackupReports();
    // 1 is the begin command and 10 the end: 1 + 1 + 7 + 1. Refusing the end must count as a
    // failure although all the data had been taken.
    for (int refused : {1, 10}) {
        SCOPED_TRACE(refused);
        // Counting starts again for each round, so the backup's reports can be taken off below.
        kb_->ClearReceived();
        View().SetChangesPending(true);
        kb_->RejectCommand(int(backup) + refused);
        test::RecordingPrompts prompts;
        EXPECT_FALSE(ApplyPendingChanges());
        EXPECT_TRUE(View().ChangesPending());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], GetText("MAIN_PROMPT_WRITE_FAILED"));
        // Refused at the beginning, nothing else is sent.
        EXPECT_EQ(kb_->ReceivedCount() - backup, refused == 1 ? 1u : 10u);
    }
    kb_->Unplug(); // the group the keyboard never ended is not kept
    kb_->Replug();
    // The last round ended with its group still open, so its change to A must not have been kept.
    EXPECT_EQ(kb_->KeyMap(0), kb_->FactoryKeyMap());
}

TEST_F(ConfigTransferTest, NoKeyMapIsWrittenOrReadWithoutTheConnectedModelsFactoryMap) {
    // The factory map read last belongs to the other model, as after a failed read at the
    // arrival of this one.
    const std::vector<uint8_t> other(512, 0x22);
    // Replaces the map read at the arrival. Key maps depend on the factory map, so both writing
    // and reading have to stop.
    StoreFactoryKeyMap(other.data(), other.size());
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    }
    test::RecordingPrompts prompts;
    // Tried for one profile and for all of them; each try gives its own message and sends nothing.
    EXPECT_FALSE(Write());
    EXPECT_FALSE(Write(1));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0], GetText("MAIN_NO_FACTORY_MAP_PROMPT"));
    EXPECT_TRUE(kb_->ReceivedReports().empty());
    ProfileImage image;
    EXPECT_FALSE(ReadDeviceConfiguration(image));

    // The next arrival reads it again, and writing works.
    ASSERT_EQ(ReadArrivalFacts().defaultKeyMap, RESULT_OK);
    EXPECT_TRUE(Write());
    EXPECT_EQ(kb_->KeyMap(0)[64 * 3], 0); // A disabled
}

TEST_F(ConfigTransferTest, AnImportTheKeyboardDidNotTakeStaysPendingAndIsTold) {
    test::TempDir dir;
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(1, KeyCodeToIndex(kA)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir.File("in.fwc"), image, true));
    EnsureUserDataFolder();
    ASSERT_EQ(CreateEmptyProfile(WorkingProfileFile(), 0, false), 1);
    // The third report after the backup is the first key-map chunk.
    kb_->RejectCommand(int(BackupReports()) + 3);
    test::RecordingPrompts prompts;
    EXPECT_FALSE(ImportProfileFile(dir.File("in.fwc")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], GetText("MAIN_PROMPT_WRITE_FAILED"));
    EXPECT_TRUE(View().ChangesPending()); // Apply writes it again, all three profiles
    // The image keeps the imported configuration although the keyboard refused it, so Apply needs
    // no second import.
    EXPECT_EQ(TheProfileImage().Slot(1, KeyCodeToIndex(kA)).value, 0x030u);
    EXPECT_TRUE(ApplyPendingChanges());
    // The third byte is the key's USB usage code, and 0x05 is B.
    EXPECT_EQ(kb_->KeyMap(1)[64 * 3 + 2], 0x05); // A sends B in the profile that is not active
}

TEST_F(ConfigTransferTest, InvalidImportChangesNothing) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("bad.fwc"), std::string(40000, 'x'));
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().macros = {Macro(1, u"kept", 2)};
    }
    test::RecordingPrompts prompts;
    // The file is refused before the image is replaced or the keyboard is asked for a backup, so
    // the macro stays and no report is sent.
    EXPECT_FALSE(ImportProfileFile(dir.File("bad.fwc")));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1], GetText("MAIN_PROMPT_INPORT"));
    EXPECT_TRUE(kb_->ReceivedReports().empty());
    EXPECT_EQ(TheProfileImage().macros.size(), 1u);
}

TEST_F(ConfigTransferTest, ReloadFallsBackToTheEmptyProfileWithoutAKeyboard) {
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().macros = {Macro(1, u"x", 2)};
    }
    View().SetChangesPending(true);
    kb_->Unplug();
    // Forgets the profile that SetUp made known, so the reload cannot rely on it while the
    // keyboard is away.
    Device().cachedActiveProfile = -1;
    ReloadWorkingProfile(0);
    EXPECT_TRUE(TheProfileImage().macros.empty());
    // An empty profile is not all zeros: slot 256 carries this aux value.
    EXPECT_EQ(TheProfileImage().Slot(0, 256).aux, 0x301);
    EXPECT_FALSE(View().ChangesPending());
}

TEST_F(ConfigTransferTest, SwitchProfileWithPendingChangesAsksAndNoDropsThem) {
    EnsureUserDataFolder();
    ReloadWorkingProfile(0); // the working file mirrors the keyboard
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    }
    View().SetChangesPending(true);
    // Answers no, which means the edits are not to be applied.
    test::RecordingPrompts prompts(false);
    EXPECT_EQ(SwitchProfile(5), 1); // 5 counts as 0
    ASSERT_EQ(prompts.questions.size(), 1u);
    // A is back to the default because the image was loaded again and the edit was dropped.
    EXPECT_EQ(TheProfileImage().Slot(0, KeyCodeToIndex(kA)).type, ASSIGN_DEFAULT);
    EXPECT_FALSE(View().ChangesPending());
    EXPECT_EQ(SwitchProfile(2), 1);
    EXPECT_EQ(kb_->ActiveProfile(), 2);
    // With nothing pending any more, the second switch does not ask.
    EXPECT_EQ(prompts.questions.size(), 1u);
}

} // namespace
} // namespace qelvar
