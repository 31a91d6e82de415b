// The English language file that ships with the program has every text the program asks for,
// and its formatted texts take the argument their callers pass.
#include "model/key_tables.h"

#include "platform/ini_file.h"
#include "platform/text_format.h"
#include "platform/text_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelvar {
namespace {

const std::string kLanguageFile = std::string(QELVAR_PROGRAM_DIR) + "/Lang0409.ini";
// An INI value ends with its line, so no text in the file can equal a line break. That keeps a
// missing key distinct from an empty one.
constexpr const char* kAbsent = "\n";

std::string Text(const char* section, const std::string& key) {
    return ReadIniString(kLanguageFile, section, key, kAbsent);
}

// Uses EXPECT rather than ASSERT so that one run lists every missing or empty key of the section,
// not just the first.
void ExpectAllPresent(const char* section, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        std::string text = Text(section, key);
        EXPECT_NE(text, kAbsent) << "[" << section << "] " << key << " is missing";
        EXPECT_FALSE(text.empty()) << "[" << section << "] " << key << " is empty";
    }
}

TEST(LanguageFileTest, EnglishFileHasEveryTextKey) {
    std::vector<std::string> text(std::begin(kTextKeys), std::end(kTextKeys));
    for (const KeyInfo& row : KeyInfoTable)
        if (row.languageKey)
            text.push_back(row.languageKey);
    for (const MediaUsage& media : MediaUsageTable)
        text.push_back(media.languageKey);
    ExpectAllPresent("TEXT", text);
    ExpectAllPresent("LIGHT", {std::begin(kLightKeys), std::end(kLightKeys)});
    ExpectAllPresent("MODE", {std::begin(kModeKeys), std::end(kModeKeys)});
}

TEST(LanguageFileTest, FormattedTextsTakeTheirArgument) {
    for (const char* key : kNumberFormatTextKeys) {
        std::string format = Text("TEXT", key);
        // Searching for the whole argument fails a text that lacks its placeholder. 40123 is above
        // 32767, so a number squeezed into a signed 16-bit value would show up too.
        EXPECT_NE(FormatText(format, 40123).find("40123"), std::string::npos) << key;
    }
    for (const char* key : kPathFormatTextKeys) {
        std::string format = Text("TEXT", key);
        EXPECT_NE(FormatText(format, std::string("/dev/hidraw3")).find("/dev/hidraw3"),
                  std::string::npos)
            << key;
    }
}

// The final space is part of these texts, so trimming it in the file or in the INI reader fails
// here.
TEST(LanguageFileTest, PrefixTextsKeepTheirTrailingSpace) {
    for (const char* key : {"MACRO_NEW_PREFIX", "PROFILE_TIP", "KEY_PROMPT_SET"})
        EXPECT_EQ(Text("TEXT", key).back(), ' ') << key;
}

} // namespace
} // namespace qelvar
