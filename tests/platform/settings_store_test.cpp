/*
 * Exercises the settings functions against INI files in a sandboxed configuration home and checks
 * both the values returned and the text on disk. The store behind them is shared state: with
 * nullptr the INI files serve, and one test puts a failing store in their place. The language file
 * and the language number must be in place before a test runs, because the record-delay value
 * takes its name from a language text. ParseDecimal is tested apart, without the fixture.
 */
#include "platform/app_settings.h"
#include "platform/ini_file.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

#include "support/temp_dir.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::UserFoldersSandbox;
using test::WriteFileBytes;

// Used as a folder name, so the double spaces count.
const std::string kTitle = "Korvalin  Z713RGB  V2  Keyboard";

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from the INI files, whatever store was set before.
        SetSettingsStore(nullptr);
        // A program folder whose language file names the record-delay value.
        ASSERT_TRUE(WriteFileBytes(program_.File("Lang0409.ini"),
                                   "[TEXT]\nMACRO_ACTION_RECORD_DELAY=Record pauses\n"));
        InitPathsForProgramFolder(program_.Path());
        // 1033 is 0x0409, which selects Lang0409.ini written above.
        ASSERT_TRUE(WriteDwordSetting(kLanguageIdValue, 1033));
    }
    // A test may have set a store that lives on its own stack; the pointer must not outlast it.
    void TearDown() override { SetSettingsStore(nullptr); }

    std::string ProductFile() const {
        return sandbox_.ConfigHome() + "/" + kTitle + "/ProductKey.ini";
    }
    std::string ApplicationFile() const {
        return sandbox_.ConfigHome() + "/" + kTitle + "/ApplicationProfile.ini";
    }

    UserFoldersSandbox sandbox_;
    TempDir program_;
};

TEST_F(SettingsStoreTest, DwordSettingsLiveInTheConfigurationFolder) {
    EXPECT_EQ(IniSettingsStore::ProductKeyFile(), ProductFile());
    EXPECT_EQ(ReadDwordSetting("dwLanguageId", 0), 1033u);
    // The largest 32-bit value must survive; a signed conversion on the way would spoil it.
    EXPECT_TRUE(WriteDwordSetting("dwLanguageId", 4294967295u));
    EXPECT_EQ(ReadDwordSetting("dwLanguageId", 0), 4294967295u);
    EXPECT_NE(ReadFileBytes(ProductFile()).find("dwLanguageId=4294967295"), std::string::npos);
}

TEST_F(SettingsStoreTest, AbsentOrMalformedDwordStoresTheDefault) {
    // Not accepted: no digits, trailing letters, a sign, one more than 32 bits hold (4294967296),
    // and hexadecimal. Each read returns the default 7 and also writes it over the bad text, as
    // the second check shows.
    for (const char* stored : {"", "12ab", "-5", "4294967296", "0x409"}) {
        ASSERT_TRUE(WriteIniString(ProductFile(), "ProductKey", "dwValue", stored));
        EXPECT_EQ(ReadDwordSetting("dwValue", 7), 7u) << stored;
        EXPECT_EQ(ReadIniString(ProductFile(), "ProductKey", "dwValue", "?"), "7") << stored;
    }
    EXPECT_EQ(ReadDwordSetting("dwNeverSeen", 3), 3u);
    EXPECT_EQ(ReadIniString(ProductFile(), "ProductKey", "dwNeverSeen", "?"), "3");
}

TEST_F(SettingsStoreTest, FlipReadsZeroWhenAbsentAndStoresItsNegation) {
    EXPECT_FALSE(ReadFlipSetting());
    // The absent value reads as 0, so its negation stores 1.
    EXPECT_TRUE(WriteFlipSetting(!ReadFlipSetting()));
    EXPECT_EQ(GetProfileString("PROFILES", "Flip", "?"), "1");
    EXPECT_TRUE(ReadFlipSetting());
    EXPECT_NE(ReadFileBytes(ApplicationFile()).find("[PROFILES]\nFlip=1\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, RecordDelayIsNamedByTheLanguageTextAndStoredAsZeroOrOne) {
    EXPECT_EQ(RecordDelayStoredText(1), "1");
    // Only exactly 1 gives "1"; other nonzero numbers do not count as true.
    for (long other : {0L, 2L, -1L, LONG_MAX})
        EXPECT_EQ(RecordDelayStoredText(other), "0") << other;

    EXPECT_TRUE(WriteRecordDelaySetting(2));
    EXPECT_EQ(GetProfileString("PROFILES", "Record pauses", "?"), "0");
    EXPECT_TRUE(WriteRecordDelaySetting(1));
    EXPECT_EQ(ReadRecordDelaySetting(), 1);

    // A hand-edited value is read as a number and stored back in its normal form.
    ASSERT_TRUE(WriteProfileString("PROFILES", "Record pauses", "7"));
    // 7 is not 1, so the read gives 0 and replaces the stored 7 with 0.
    EXPECT_EQ(ReadRecordDelaySetting(), 0);
    EXPECT_EQ(GetProfileString("PROFILES", "Record pauses", "?"), "0");
}

// Characters such as a leading # or ;, brackets, outer spaces and = have a meaning in an INI line,
// so such names must be stored in a form that reads back unchanged.
TEST_F(SettingsStoreTest, ValueNamesThatAnIniLineCannotHoldStillReadBack) {
    // The record-delay switch is named by a language text, "#Error" without a language file.
    for (const char* name : {"#Error", "; x", "[a]", " padded ", "a=b", "100%", "Record pauses"}) {
        ASSERT_TRUE(WriteProfileString("PROFILES", name, "1")) << name;
        EXPECT_EQ(GetProfileString("PROFILES", name, "?"), "1") << name;
    }
    // The value written as "#Error" must not turn up under the name without its first character.
    EXPECT_EQ(GetProfileString("PROFILES", "Error", "?"), "?");
}

// At least two digits, padded with a zero; 100 simply grows to three.
TEST_F(SettingsStoreTest, ProfileListValueNames) {
    EXPECT_EQ(ProfileListValueName(0), "PROFILE00");
    EXPECT_EQ(ProfileListValueName(12), "PROFILE12");
    EXPECT_EQ(ProfileListValueName(100), "PROFILE100");
}

TEST_F(SettingsStoreTest, UnwritableConfigurationFolderLosesWritesQuietly) {
    TempDir blocked;
    ASSERT_TRUE(WriteFileBytes(blocked.File("file"), "not a folder"));
    // The configuration home is now a regular file, so no folder can be made below it. The 1033
    // from SetUp lies in the sandbox's own home and is out of reach, hence the 0 at the end.
    test::ScopedEnv config("XDG_CONFIG_HOME", blocked.File("file"));
    EXPECT_FALSE(WriteProfileString("PROFILES", "Flip", "1"));
    EXPECT_EQ(GetProfileString("PROFILES", "Flip", "0"), "0");
    EXPECT_EQ(ReadDwordSetting("dwLanguageId", 0), 0u);
}

// A store that keeps nothing, as when the registry key can neither be opened nor created.
class BrokenStore : public SettingsStore {
public:
    std::optional<uint32_t> ReadProductNumber(const std::string&) override { return {}; }
    bool WriteProductNumber(const std::string&, uint32_t) override {
        ++writes;
        return false;
    }
    std::optional<std::string> ReadApplicationText(const std::string&,
                                                   const std::string&) override {
        return {};
    }
    bool WriteApplicationText(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    // Counts the attempts to write a number; application texts are not counted.
    int writes = 0;
};

TEST_F(SettingsStoreTest, BrokenStoreDerivesTheLanguageAtEveryLookup) {
    BrokenStore broken;
    SetSettingsStore(&broken);
    test::ScopedEnv lcAll("LC_ALL", "en_GB.UTF-8");
    EXPECT_EQ(GetLanguageId(), 1033u);
    EXPECT_EQ(GetLanguageId(), 1033u);
    EXPECT_EQ(broken.writes, 4); // the absent value's default, then the derived one, each time
    // The derived 1033 still leads to Lang0409.ini although nothing could be stored.
    EXPECT_EQ(GetText("MACRO_ACTION_RECORD_DELAY"), "Record pauses");
}

// Leading spaces and a sign are taken, reading stops at the first other character, no digits give
// 0, and numbers out of range stop at LONG_MAX or LONG_MIN.
TEST(ParseDecimalTest, ReadsLeadingDecimalNumber) {
    struct Case {
        const char* text;
        long value;
    };
    for (Case c : {Case{"1", 1}, Case{"  42abc", 42}, Case{"-7", -7}, Case{"+3", 3}, Case{"abc", 0},
                   Case{"", 0}, Case{"99999999999999999999999", LONG_MAX},
                   Case{"-99999999999999999999999", LONG_MIN}})
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

} // namespace
} // namespace qelvar
