// The start at log-in: the Exec argument of the autostart entry for any program path, and the
// entry written, recognised as switched off by the desktop, refreshed and removed.
#include "platform/autostart.h"

#include "platform/app_settings.h"
#include "platform/settings_store.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::UserFoldersSandbox;
using test::WriteFileBytes;

TEST(AutostartTest, ExecArgumentIsQuotedAndEscapedAsTheDesktopEntryNeeds) {
    const struct {
        const char* path;
        const char* written;
    } cases[] = {
        {"/usr/lib/qelvar/qelvar", "/usr/lib/qelvar/qelvar"},
        {"/opt/my apps/qelvar", "\"/opt/my apps/qelvar\""},
        // Inside quotes '"', '`', '$' and '\' take a backslash, and the value's own escapes
        // then double every backslash.
        {"/opt/a\"b/qelvar", "\"/opt/a\\\\\"b/qelvar\""},
        {"/home/$USER/qelvar", "\"/home/\\\\$USER/qelvar\""},
        {"/opt/back\\slash/qelvar", "\"/opt/back\\\\\\\\slash/qelvar\""},
        {"/opt/a`b`/qelvar", "\"/opt/a\\\\`b\\\\`/qelvar\""},
        {"/opt/it's/qelvar", "\"/opt/it's/qelvar\""},
        // A '%' would start a field code, quoted or not.
        {"/opt/100%/qelvar", "/opt/100%%/qelvar"},
        {"/opt/100% sure/qelvar", "\"/opt/100%% sure/qelvar\""},
        {"/opt/new\nline/qelvar", "\"/opt/new\\nline/qelvar\""},
        {"", "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecArgument(c.path), c.written) << c.path;
}

class AutostartEntryTest : public ::testing::Test {
protected:
    std::string Recorded() const {
        return GetProfileString(kProfilesSection, kStartAtLogInValue, "absent");
    }

    UserFoldersSandbox sandbox_;
};

TEST_F(AutostartEntryTest, SwitchingOnWritesTheEntryAndSwitchingOffRemovesIt) {
    const std::string file = sandbox_.ConfigHome() + "/autostart/qelvar.desktop";
    ASSERT_EQ(AutostartFile(), file);
    EXPECT_FALSE(AutostartEnabled());

    ASSERT_TRUE(SetAutostart(true, "/opt/q l/qelvar")); // the folder does not exist yet
    const std::string text = ReadFileBytes(file);
    EXPECT_NE(text.find("\nExec=\"/opt/q l/qelvar\" --start\n"), std::string::npos) << text;
    EXPECT_TRUE(AutostartEnabled());
    EXPECT_EQ(Recorded(), "1");

    ASSERT_TRUE(SetAutostart(false, "/opt/q l/qelvar"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_EQ(Recorded(), "0");
    EXPECT_TRUE(SetAutostart(false, "/opt/q l/qelvar")) << "removing no entry is no error";
}

TEST_F(AutostartEntryTest, AnEntryTheDesktopSwitchedOffCountsAsOff) {
    ASSERT_TRUE(SetAutostart(true, "/usr/bin/qelvar"));
    const std::string entry = ReadFileBytes(AutostartFile());
    const struct {
        const char* added;
        bool enabled;
    } cases[] = {
        {"Hidden=true\n", false},
        {"Hidden = true\n", false},
        {"X-GNOME-Autostart-enabled=false\n", false},
        {"Hidden=false\n", true},
        // The keys count only in the entry's own group.
        {"[Desktop Action other]\nHidden=true\n", true},
    };
    for (const auto& c : cases) {
        std::string text = entry;
        text.replace(text.find("X-GNOME-Autostart-enabled=true\n"),
                     std::string("X-GNOME-Autostart-enabled=true\n").size(), "");
        ASSERT_TRUE(WriteFileBytes(AutostartFile(), text + c.added));
        EXPECT_EQ(AutostartEnabled(), c.enabled) << c.added;
    }
}

TEST_F(AutostartEntryTest, AtStartAMovedProgramIsFollowedAndTheRecordFollowsTheDesktop) {
    ASSERT_TRUE(SetAutostart(true, "/usr/local/lib/qelvar/qelvar"));
    RefreshAutostart("/usr/lib/qelvar/qelvar");
    EXPECT_NE(ReadFileBytes(AutostartFile()).find("Exec=/usr/lib/qelvar/qelvar --start"),
              std::string::npos);
    EXPECT_EQ(Recorded(), "1");

    // Switched off in the desktop's settings: left alone, and recorded as off.
    const std::string off = ReadFileBytes(AutostartFile()) + "Hidden=true\n";
    ASSERT_TRUE(WriteFileBytes(AutostartFile(), off));
    RefreshAutostart("/opt/elsewhere/qelvar");
    EXPECT_EQ(ReadFileBytes(AutostartFile()), off);
    EXPECT_EQ(Recorded(), "0");

    // Removed there: recorded as off, and nothing is written.
    std::filesystem::remove(AutostartFile());
    ASSERT_TRUE(SetAutostart(true, "/usr/lib/qelvar/qelvar"));
    std::filesystem::remove(AutostartFile());
    RefreshAutostart("/usr/lib/qelvar/qelvar");
    EXPECT_FALSE(std::filesystem::exists(AutostartFile()));
    EXPECT_EQ(Recorded(), "0");
}

TEST_F(AutostartEntryTest, AnUnwritableFolderFailsAndRecordsNothing) {
    const std::string folder = sandbox_.ConfigHome() + "/autostart";
    std::filesystem::create_directories(sandbox_.ConfigHome());
    ASSERT_TRUE(WriteFileBytes(folder, "a file where the folder should be"));
    EXPECT_FALSE(SetAutostart(true, "/usr/bin/qelvar"));
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_EQ(Recorded(), "absent");
}

} // namespace
} // namespace qelvar
