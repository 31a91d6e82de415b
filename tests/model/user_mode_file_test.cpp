/*
 * Checks how user lighting modes are kept in one text file per profile: the current mode, ten mode
 * names, and the settings and key colours of each mode. Reading fills in defaults for what is
 * missing or malformed and reports no error. Writing returns whether it succeeded, and a refused
 * write leaves the file's bytes as they were.
 */
#include "model/user_mode_file.h"

#include "model/key_tables.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

TEST(UserModeKeyTest, EntriesOfTheWrongFormReadAsTheDefault) {
    struct Case {
        const char* text;
        std::optional<UserModeKey> key;
    } cases[] = {
        {"1,2,3,0", UserModeKey{MakeColour(1, 2, 3), false}},
        {" 10, 20 ,30 , 7", UserModeKey{MakeColour(10, 20, 30), true}}, // any flag but 0 is 1
        {"255,255,255,1", UserModeKey{kWhite, true}},
        {"256,0,0,1", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2,3,0,5", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
        {"1,,3,0", std::nullopt},
    };
    // A valid entry has exactly four numbers, with colour parts from 0 to 255; spaces around them
    // are accepted.
    for (const Case& c : cases)
        EXPECT_EQ(ParseUserModeKey(c.text), c.key) << c.text;
    EXPECT_EQ(ParseUserModeColour("0,126,255"), MakeColour(0, 126, 255));
    EXPECT_EQ(UserModeKeyText({MakeColour(1, 2, 3), true}), "1,2,3,1");
}

class UserModeFileTest : public ::testing::Test {
protected:
    UserModeFile File(int profile) const {
        return UserModeFile(dir_.File("UserDengColor_" + std::to_string(profile) + ".userd"));
    }
    test::TempDir dir_;
};

TEST_F(UserModeFileTest, MissingUnreadableOrDamagedFilesGiveTheDefaults) {
    std::filesystem::create_directory(dir_.File("UserDengColor_1.userd")); // cannot be read
    // The length 27 is needed because the text holds a zero byte, where a plain literal would end.
    // Profile 0 has no file, so the loop meets a missing, an unreadable and a damaged one.
    test::WriteFileBytes(File(2).Path(), std::string("[Mode0]\ntool=7\njcolor=x\n\0\xff\x01", 27));
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const UserModeFile file = File(p);
        EXPECT_EQ(file.CurrentMode(), 0);
        EXPECT_EQ(file.Names(), std::vector<std::string>(10, "0"));
        const UserModeLayout layout = file.Read(file.CurrentMode());
        EXPECT_EQ(layout.settings, UserModeSettings{});
        // This has to stop the test on a mismatch, as the loop below would pass unchecked on an
        // empty list.
        ASSERT_EQ(layout.keys.size(), KeyButtonTable.size() + 1); // the key buttons and Fn
        for (const auto& [position, key] : layout.keys)
            EXPECT_EQ(key, (UserModeKey{kRed, true})) << position;
    }
}

TEST_F(UserModeFileTest, MissingKeyEntriesAreRedBaseKeysAndOnlyKeysOfThePictureAreRead) {
    // Positions 64 and 110 are keys of the picture, 110 being Fn. Position 125 is not, so its
    // entry must not turn up among the keys.
    test::WriteFileBytes(File(0).Path(), "[PRESENTMODE]\nmode=12\n[Mode0]\ntool=1\n"
                                         "jcolor=1,2,3\ncolor=4,5,6\n64=0,0,255,0\n125=9,9,9,0\n"
                                         "110=7,7,7,0\n");
    const UserModeFile file = File(0);
    EXPECT_EQ(file.CurrentMode(), 0); // 12 is no user mode
    const UserModeLayout layout = file.Read(0);
    EXPECT_EQ(layout.settings,
              (UserModeSettings{kToolBaseColour, MakeColour(1, 2, 3), MakeColour(4, 5, 6)}));
    for (const auto& [position, key] : layout.keys) {
        EXPECT_NE(position, kExtraKeysColourPosition);
        if (position == 64)
            EXPECT_EQ(key, (UserModeKey{MakeColour(0, 0, 255), false}));
        else if (position == kFnColourPosition)
            EXPECT_EQ(key, (UserModeKey{MakeColour(7, 7, 7), false}));
        else
            EXPECT_EQ(key, (UserModeKey{kRed, true})) << position;
    }
}

TEST_F(UserModeFileTest, WritesStayInTheirModeAndProfile) {
    const UserModeFile zero = File(0), one = File(1);
    ASSERT_TRUE(zero.SetCurrentMode(3));
    // The equals sign and spaces inside the name must survive a format that itself separates names
    // and values with an equals sign.
    ASSERT_TRUE(zero.Rename(3, "Night = dark"));
    ASSERT_TRUE(zero.SaveSettings(3, {kToolBaseColour, MakeColour(1, 1, 1), MakeColour(2, 2, 2)}));
    ASSERT_TRUE(zero.SaveKeys(3, {{64, {MakeColour(5, 6, 7), false}}, {65, {kWhite, true}}}));

    EXPECT_EQ(zero.CurrentMode(), 3);
    EXPECT_EQ(zero.Names()[3], "Night = dark");
    EXPECT_EQ(zero.Names()[2], "0");
    const UserModeLayout three = zero.Read(3);
    EXPECT_EQ(three.settings.tool, kToolBaseColour);
    // Position 64 comes first in the list, so front() is one of the saved keys; in mode 0 the
    // first key still has its default.
    EXPECT_EQ(three.keys.front(), (std::pair<int, UserModeKey>{64, {MakeColour(5, 6, 7), false}}));
    EXPECT_EQ(zero.Read(0).keys.front().second,
              (UserModeKey{kRed, true})); // other modes keep theirs
    // The other profile's file is another file.
    EXPECT_EQ(one.CurrentMode(), 0);
    EXPECT_EQ(one.Names()[3], "0");
    // Profile 1 was only asked for its mode and names, and reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(one.Path()));
}

TEST_F(UserModeFileTest, AWriteThatFailsLeavesTheFileWholeAndSaysSo) {
    const UserModeFile file = File(0);
    ASSERT_TRUE(file.Rename(1, "Keep"));
    const std::string before = test::ReadFileBytes(file.Path());
    // A line break would spread the name over two lines of the file. The 10 below is refused
    // because the modes run from 0 to 9.
    EXPECT_FALSE(file.Rename(1, "two\nlines"));
    EXPECT_FALSE(file.SetCurrentMode(10));
    EXPECT_FALSE(file.CopyFrom(dir_.File("no-template.userd")));
    EXPECT_EQ(test::ReadFileBytes(file.Path()), before);

    test::WriteFileBytes(dir_.File("template.userd"), "[MODENAME]\n0=Seed\n");
    ASSERT_TRUE(file.CopyFrom(dir_.File("template.userd")));
    EXPECT_EQ(file.Names()[0], "Seed");
    // The copy replaces the whole file: the template names mode 0 alone, so "Keep" in mode 1 is
    // gone.
    EXPECT_EQ(file.Names()[1], "0");
}

} // namespace
} // namespace qelvar
