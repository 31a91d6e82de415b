// Several qelvarctl runs on one virtual keyboard's state file, and where a run against the
// virtual keyboard keeps its working files.
#include "platform/paths.h"
#include "support/run_ctl.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace qelvar {
namespace {

using test::RunCtl;

TEST(CtlStateFile, ConcurrentRunsLoseNoWriteAndAWatchUndoesNone) {
    test::TempDir dir;
    const std::string state = "--virtual-state=" + dir.File("kb.state") + " ";
    // Three writers, each disabling keys of its own one after the other, while a watch runs
    // across them all.
    const std::vector<std::vector<std::string>> keys = {
        {"Q", "W", "E", "R"}, {"A", "S", "D", "F"}, {"Z", "X", "C", "V"}};
    std::thread watch([&] { RunCtl(state + "watch --for 3"); });
    std::vector<std::thread> writers;
    std::vector<int> statuses(12, -1);
    for (size_t w = 0; w < keys.size(); ++w)
        writers.emplace_back([&, w] {
            for (size_t k = 0; k < keys[w].size(); ++k)
                statuses[w * 4 + k] = RunCtl(state + "remap " + keys[w][k] + " disabled").status;
        });
    for (auto& t : writers)
        t.join();
    watch.join();
    for (int s : statuses)
        EXPECT_EQ(s, 0);

    ASSERT_EQ(RunCtl(state + "export " + dir.File("now.fwc")).status, 0);
    const std::string shown = RunCtl("show " + dir.File("now.fwc")).output;
    for (const auto& group : keys)
        for (const auto& key : group)
            EXPECT_NE(shown.find("  " + key + " -> disabled\n"), std::string::npos)
                << key << " lost:\n"
                << shown;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

TEST(CtlStateFile, TheVirtualKeyboardsFilesStayApartFromTheRealKeyboards) {
    test::TempDir dir;
    // The working profile of the real keyboard (this test's stand-in for the user's), and one
    // beside the virtual keyboard's state file; an import keeps a working profile up to date.
    const std::string real = UserDataFolder() + "/$Profile0";
    std::filesystem::create_directories(UserDataFolder());
    ASSERT_TRUE(test::WriteFileBytes(real, "the real keyboard's"));
    std::filesystem::create_directories(dir.File("kb.state.d"));
    ASSERT_TRUE(test::WriteFileBytes(dir.File("kb.state.d/$Profile0"), "the virtual keyboard's"));
    ASSERT_EQ(RunCtl("--virtual export " + dir.File("p.fwc")).status, 0);
    for (const std::string& args :
         {"--virtual import " + dir.File("p.fwc"),
          "--virtual-state=" + dir.File("kb.state") + " import " + dir.File("p.fwc"),
          "--virtual-state=" + dir.File("kb.state") + " remap A B"}) {
        const auto r = RunCtl(args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.output;
    }
    EXPECT_EQ(test::ReadFileBytes(real), "the real keyboard's");
    EXPECT_EQ(test::ReadFileBytes(dir.File("kb.state.d/$Profile0")),
              test::ReadFileBytes(dir.File("p.fwc")));
    std::filesystem::remove_all(UserDataFolder());
}

TEST(CtlStateFile, AStateFileThatCannotBeReadIsNamedWithAFailingStatus) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    test::WriteFileBytes(dir.File("junk"), "not a state file");
    struct Case {
        std::string file;
        const char* said;
    } cases[] = {
        {dir.File("folder"), "is a folder, a pipe or a device"},
        {dir.File("junk"), "not a virtual keyboard state file"},
    };
    for (const auto& c : cases) {
        const auto r = RunCtl("--virtual-state=" + c.file + " info");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.file + ": " + c.said), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    }
    EXPECT_EQ(test::ReadFileBytes(dir.File("junk")), "not a state file");
}

} // namespace
} // namespace qelvar
