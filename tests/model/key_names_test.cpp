#include "model/key_conversions.h"

#include "platform/paths.h"
#include "platform/settings_store.h"

#include "support/temp_dir.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace qelvar {
namespace {

using test::TempDir;
using test::UserFoldersSandbox;
using test::WriteFileBytes;

class KeyNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(nullptr);
        InitPathsForProgramFolder(program_.Path());
        ASSERT_TRUE(WriteFileBytes(program_.File("Lang0409.ini"),
                                   "[TEXT]\n"
                                   "IDS_KEYBOARD_A=A\n"
                                   "IDS_KEYBOARD_B=\n"
                                   "IDS_KEYBOARD_UP=\xE2\x86\x91 Up\n"
                                   "MEDIA_MUTE_8=Mute\n"
                                   "UNKNOWN_KEY=Key %d\n"));
    }

    UserFoldersSandbox sandbox_;
    TempDir program_;
};

TEST_F(KeyNamesTest, NameFromTheLanguageFileOrTheUnknownKeyText) {
    struct Case {
        KeyCode code;
        const char* name;
    };
    for (Case c :
         {Case{0x01E, "A"}, Case{0x120, "Mute"}, Case{0x030, "Key 48"}, // its text is empty
          Case{0x064, "Key 100"}, // F13: its row has no language key
          Case{0x02E, "#Error"},  // C: its key is missing, which is a text too
          Case{0x055, "Key 85"},  // an empty row
          Case{0x205, "Key 517"}, // an extra key: outside the table
          Case{0x000, "Key 0"}})
        EXPECT_EQ(KeyName(c.code), c.name) << std::hex << c.code;
}

TEST_F(KeyNamesTest, BrokenUnknownKeyTextIsShownUnformatted) {
    ASSERT_TRUE(WriteFileBytes(program_.File("Lang0409.ini"), "[TEXT]\nUNKNOWN_KEY=Key %s%n\n"));
    EXPECT_EQ(KeyName(0x064), "Key %s%n");
    ASSERT_TRUE(std::filesystem::remove(program_.File("Lang0409.ini")));
    EXPECT_EQ(KeyName(0x01E), "#Error");
    EXPECT_EQ(KeyName(0x064), "#Error");
}

TEST_F(KeyNamesTest, BufferFormIsCutAndTerminated) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(KeyName(0x064, buffer, sizeof buffer), 7u);
    EXPECT_STREQ(buffer, "Key 100");

    // "↑ Up" is five bytes; a cut never splits the arrow's three.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(KeyName(0x148, buffer, 3), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(KeyName(0x148, buffer, 5), 4u);
    EXPECT_STREQ(buffer, "\xE2\x86\x91 ");

    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(KeyName(0x01E, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(KeyName(0x01E, nullptr, 8), 0u);
}

TEST_F(KeyNamesTest, AssignableKeyNames) {
    EXPECT_EQ(AssignableKeyName(0x0000), "A");
    EXPECT_EQ(AssignableKeyName(0x0001), "");         // B: empty text
    EXPECT_EQ(AssignableKeyName(0x802D), "");         // F13: no language key
    EXPECT_EQ(AssignableKeyName(kNotAssignable), ""); // the empty row 0
    EXPECT_EQ(AssignableKeyName(0x0070), "");         // no row
}

} // namespace
} // namespace qelvar
