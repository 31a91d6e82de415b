/*
 * Checks where the program looks for its own files and where it keeps the user's. Program paths
 * are composed from one process-wide folder, set by hand or taken from the running executable,
 * while user paths hang on the data folder from the environment. The last group covers the first
 * start, when EnsureUserDataFolder creates the user folder and fills it from a seed file among the
 * skins. A test that sets the program folder changes it for later tests in the same process.
 */
#include "platform/paths.h"

#include "support/temp_dir.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

namespace fs = std::filesystem;

// Line ends and bytes that a text-mode copy would alter.
constexpr char kSeed[] = "[language]\r\nname=x\n\x00\xFF\x1A end";

using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;
using test::UserFoldersSandbox;
using test::WriteFileBytes;

// The doubled spaces are part of the folder's name on disk and must stay.
const std::string kTitle = "Korvalin  Z713RGB  V2  Keyboard";

// Folders meant as prefixes end in '/', while packageFolder and companionProgram do not. Setting
// the folder with or without a final slash gives the same result, never a doubled one.
TEST(PathsTest, ProgramPathTableIsComposedFromTheProgramFolder) {
    InitPathsForProgramFolder("/opt/qelvar");
    ProgramPaths p = GetProgramPaths();
    EXPECT_EQ(p.programFolder, "/opt/qelvar/");
    EXPECT_EQ(p.helpFolder, "/opt/qelvar/Help/");
    EXPECT_EQ(p.skinFolder, "/opt/qelvar/Skins/");
    EXPECT_EQ(p.mainSkinFile, "/opt/qelvar/Skins/Main.ini");
    EXPECT_EQ(p.profileSkinFile, "/opt/qelvar/Skins/Profile.ini");
    EXPECT_EQ(p.updateSkinFile, "/opt/qelvar/Skins/UpdateDlg.ini");
    EXPECT_EQ(p.compositeSkinFile, "/opt/qelvar/Skins/Composite.ini");
    EXPECT_EQ(p.userModeTemplatePrefix, "/opt/qelvar/Skins/UserDengColor_");
    EXPECT_EQ(p.userModeTemplate, "/opt/qelvar/Skins/UserDengColor_3.userd");
    EXPECT_EQ(p.packageFolder, "/opt/qelvar/Package");
    EXPECT_EQ(p.companionProgram, "/opt/qelvar/KbDaemon");
    InitPathsForProgramFolder("/opt/qelvar/");
    EXPECT_EQ(ProgramFolder(), "/opt/qelvar/");
}

TEST(PathsTest, ProgramFolderIsTheFolderOfTheRunningExecutable) {
    ASSERT_TRUE(InitPaths());
    // Both sides are made canonical, so that a symbolic link on the way does not make equal
    // folders differ. The final slash gets its own check below.
    EXPECT_EQ(fs::weakly_canonical(ProgramFolder()),
              fs::weakly_canonical(fs::read_symlink("/proc/self/exe").parent_path()));
    EXPECT_EQ(ProgramFolder().back(), '/');
    // The other tests find the resources in the build's program folder.
    InitPathsForProgramFolder(QELVAR_PROGRAM_DIR);
    EXPECT_TRUE(fs::exists(ProgramFolder() + "Lang0409.ini"));
}

TEST(PathsTest, UserFilesLiveInTheDataFolderUnderTheProductTitle) {
    UserFoldersSandbox sandbox;
    std::string folder = sandbox.DataHome() + "/" + kTitle;
    EXPECT_EQ(UserDataFolder(), folder);
    EXPECT_EQ(WorkingProfileFile(), folder + "/$Profile0");
    EXPECT_EQ(SettingsFile(), folder + "/wskb.ini");
    EXPECT_EQ(UserModeFilePath(2), folder + "/UserDengColor_2.userd");

    // Unset or relative: the default under the home folder.
    for (std::optional<std::string> value :
         {std::optional<std::string>(), std::optional<std::string>("relative/data")}) {
        ScopedEnv data("XDG_DATA_HOME", value);
        EXPECT_EQ(UserDataFolder(), sandbox.Home() + "/.local/share/" + kTitle);
    }
}

class EnsureUserDataFolderTest : public ::testing::Test {
protected:
    // Creates the skins folder but no seed, so that each test decides whether there is one.
    void SetUp() override {
        fs::create_directories(program_.Path() + "/Skins");
        InitPathsForProgramFolder(program_.Path());
    }

    UserFoldersSandbox sandbox_;
    TempDir program_;
    // The length is passed because the seed contains a NUL byte: built from the pointer alone, the
    // string would end after 19 of its 26 bytes. The 1 taken off is the literal's terminator.
    const std::string seed_ = std::string(kSeed, sizeof kSeed - 1);
};

TEST_F(EnsureUserDataFolderTest, FirstStartCreatesTheFolderWithThreeCopiesOfTheSeed) {
    ASSERT_TRUE(WriteFileBytes(program_.Path() + "/Skins/UserDengColor_3.userd", seed_));
    ASSERT_FALSE(fs::exists(sandbox_.DataHome())); // parents are created too
    ASSERT_TRUE(EnsureUserDataFolder());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(ReadFileBytes(UserModeFilePath(n)), seed_) << n;
    // File 3 is the seed's own number in the program folder; the user gets copies 0 to 2.
    EXPECT_FALSE(fs::exists(UserModeFilePath(3)));
}

// Copies are made just when the folder is created. Once it exists, the call succeeds without
// looking inside, so edits survive and a deleted file does not come back.
TEST_F(EnsureUserDataFolderTest, ExistingFolderIsNotRepaired) {
    ASSERT_TRUE(WriteFileBytes(program_.Path() + "/Skins/UserDengColor_3.userd", seed_));
    ASSERT_TRUE(EnsureUserDataFolder());
    ASSERT_TRUE(fs::remove(UserModeFilePath(1)));
    ASSERT_TRUE(WriteFileBytes(UserModeFilePath(0), "edited"));
    EXPECT_TRUE(EnsureUserDataFolder());
    EXPECT_FALSE(fs::exists(UserModeFilePath(1)));
    EXPECT_EQ(ReadFileBytes(UserModeFilePath(0)), "edited");
}

// A missing seed is not an error: the call still succeeds, and the three files exist with no
// content.
TEST_F(EnsureUserDataFolderTest, MissingSeedGivesThreeEmptyFiles) {
    ASSERT_TRUE(EnsureUserDataFolder());
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(fs::exists(UserModeFilePath(n))) << n;
        EXPECT_EQ(fs::file_size(UserModeFilePath(n)), 0u) << n;
    }
}

TEST_F(EnsureUserDataFolderTest, FailsWhenAFileStandsInTheWay) {
    // The parent must exist first, so that a plain file can take the place of the user folder.
    fs::create_directories(sandbox_.DataHome());
    ASSERT_TRUE(WriteFileBytes(UserDataFolder(), "a file"));
    EXPECT_FALSE(EnsureUserDataFolder());
}

} // namespace
} // namespace qelvar
