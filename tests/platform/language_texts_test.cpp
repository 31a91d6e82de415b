/*
 * Checks how a language is chosen and how its texts are looked up. Locale names map to numeric
 * language ids, the id in use is kept in the settings, and texts come from an INI file in the
 * program folder whose name carries the id. The fixture gives each test its own user folders and a
 * program folder with a single language file, so tests can change the file or the stored id
 * freely. A lookup that finds nothing gives kMissingText, which differs from a text that is
 * present but empty.
 */
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/system_language.h"

#include "support/temp_dir.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::UserFoldersSandbox;
using test::WriteFileBytes;

TEST(SystemLanguageTest, LocaleNamesMapToWindowsLanguageIds) {
    struct Case {
        const char* locale;
        uint32_t id;
    };
    // The encoding and modifier play no part: "de_DE.UTF-8@euro" gives 1031 like plain German. The
    // region counts where the table has an id for it, as with en_AU and de_AT, while en_IN falls
    // back to 1033 and zh_TW shares 2052 with zh_CN. Names without a known language also end at
    // 1033.
    for (Case c : {Case{"en_US.UTF-8", 1033}, Case{"en_GB.UTF-8", 2057}, Case{"en_AU", 3081},
                   Case{"en_IN.UTF-8", 1033}, Case{"zh_CN.UTF-8", 2052}, Case{"zh_TW.UTF-8", 2052},
                   Case{"de_DE.UTF-8@euro", 1031}, Case{"de_AT", 3079}, Case{"fr_FR", 1036},
                   Case{"ja_JP.eucJP", 1041}, Case{"pt_BR.UTF-8", 1046}, Case{"C", 1033},
                   Case{"POSIX", 1033}, Case{"C.UTF-8", 1033}, Case{"", 1033}, Case{"xx_YY", 1033}})
        EXPECT_EQ(LanguageIdFromLocaleName(c.locale), c.id) << c.locale;
}

TEST(SystemLanguageTest, FirstSetOfLcAllLcMessagesLangWins) {
    // Set but empty must count as not set, or LC_MESSAGES would not get its turn.
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", "de_DE.UTF-8");
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 1031u);
    ScopedEnv all2("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 1041u);
}

class LanguageTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(nullptr);
        InitPathsForProgramFolder(program_.Path());
        std::string longText(300, 'z');
        // The value of LONG has 300 characters, more than a lookup returns. If this write fails,
        // googletest skips the test body, so no test runs without its texts.
        ASSERT_TRUE(WriteFileBytes(LanguageFile(), "[TEXT]\n"
                                                   "MAIN_CAPTION=Keyboard\n"
                                                   "EMPTY_CAPTION=\n"
                                                   "LONG=" +
                                                       longText +
                                                       "\n"
                                                       "[LIGHT]\nSpeed=Speed\n"
                                                       "[MODE]\n5=Breathing\n"));
    }
    // The name holds the id as four hexadecimal digits: 1033 is 0x0409.
    std::string LanguageFile() const { return program_.File("Lang0409.ini"); }

    UserFoldersSandbox sandbox_;
    TempDir program_;
};

TEST_F(LanguageTextsTest, NewUserGetsUsEnglishStoredWhateverTheSystemLanguage) {
    for (const char* locale : {"en_US.UTF-8", "en_GB.UTF-8", "zh_CN.UTF-8", "de_DE.UTF-8"}) {
        // A fresh set of user folders per round, or the id stored in the first round would decide
        // the later ones.
        UserFoldersSandbox fresh;
        ScopedEnv all("LC_ALL", locale);
        EXPECT_EQ(GetLanguageId(), 1033u) << locale;
        // The default of 0 is no language id used here, so 1033 proves that the first query stored
        // its choice.
        EXPECT_EQ(ReadDwordSetting(kLanguageIdValue, 0), 1033u) << locale;
        EXPECT_EQ(GetLanguageIndex(), 0) << locale;
    }
}

// The stored id and the file used may differ: 2052 has no file here, so index 0 reads the US
// English texts while the setting keeps the user's choice.
TEST_F(LanguageTextsTest, StoredLanguageWithoutFileStaysAndReadsUsEnglish) {
    ASSERT_TRUE(WriteDwordSetting(kLanguageIdValue, 2052));
    EXPECT_EQ(GetLanguageId(), 2052u);
    EXPECT_EQ(ReadDwordSetting(kLanguageIdValue, 0), 2052u);
    EXPECT_EQ(GetLanguageIndex(), 0);
    EXPECT_EQ(GetText("MAIN_CAPTION"), "Keyboard");
}

TEST_F(LanguageTextsTest, TextsOfTheThreeSections) {
    EXPECT_EQ(LanguageFilePath(1033), program_.Path() + "/Lang0409.ini");
    EXPECT_EQ(GetText("main_caption"), "Keyboard");
    EXPECT_EQ(GetLightText("Speed"), "Speed");
    EXPECT_EQ(GetModeText("5"), "Breathing");
    // Each section has its own keys.
    EXPECT_EQ(GetText("Speed"), kMissingText);
    EXPECT_EQ(GetModeText("MAIN_CAPTION"), kMissingText);
    EXPECT_EQ(GetText("NO_SUCH_KEY"), kMissingText);
    // An empty value is an empty text, not "#Error".
    EXPECT_EQ(GetText("EMPTY_CAPTION"), "");
    // At most 259 characters.
    EXPECT_EQ(GetText("LONG"), std::string(259, 'z'));
}

TEST_F(LanguageTextsTest, IndexOutsideTheListCountsAsZero) {
    // The list has the entries 0 and 1, so 2 is the first index past its end.
    for (int index : {-1, 2, 1000})
        EXPECT_EQ(GetText("MAIN_CAPTION", index), "Keyboard") << index;
    // Index 1 is language 0, which has no file.
    EXPECT_EQ(GetText("MAIN_CAPTION", 1), kMissingText);
}

TEST_F(LanguageTextsTest, DeletedLanguageFileMakesEveryTextAnError) {
    ASSERT_TRUE(std::filesystem::remove(LanguageFile()));
    EXPECT_EQ(GetText("MAIN_CAPTION"), kMissingText);
    // With the file in place this key gives an empty text; without it, the key is missing like the
    // others.
    EXPECT_EQ(GetText("EMPTY_CAPTION"), kMissingText);
    EXPECT_EQ(GetLightText("Speed"), kMissingText);
    EXPECT_EQ(GetModeText("5"), kMissingText);
}

// What changes is the file's content, not the language id. The first lookup matters: it gives the
// reader a chance to keep the old text, which the second must not return.
TEST_F(LanguageTextsTest, LanguageChangeAppliesToTheNextLookup) {
    EXPECT_EQ(GetText("MAIN_CAPTION"), "Keyboard");
    ASSERT_TRUE(WriteFileBytes(LanguageFile(), "[TEXT]\nMAIN_CAPTION=Changed\n"));
    EXPECT_EQ(GetText("MAIN_CAPTION"), "Changed");
}

} // namespace
} // namespace qelvar
