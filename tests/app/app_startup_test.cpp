/*
 * Tests what surrounds the main window at start: reading the command line, leaving early for help
 * or errors, keeping to a single instance, and launching the companion program. The command line
 * tests are tables of arguments and expected results. The other two work with real files, a socket
 * and a child process, and first create the shared QApplication.
 */
#include "app/command_line.h"
#include "app/companion.h"
#include "app/single_instance.h"
#include "app_fixture.h"
#include "device/main_window_messages.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>

#include <filesystem>
#include <optional>
#include <sstream>

namespace qelvar {
namespace {

// Order matters for kill: "/Start", "/Kill" sets both flags, while "--kill", "/Start" leaves
// startHidden false because nothing after kill is read.
TEST(CommandLine, SwitchesInAnyCaseAndKillEndsTheList) {
    struct Case {
        std::vector<std::string> args;
        bool kill, startHidden, virtualKeyboard;
        int model;
        std::string state;
    } cases[] = {
        {{}, false, false, false, 126, ""},
        {{"/Start"}, false, true, false, 126, ""},
        {{"/start"}, false, true, false, 126, ""},
        {{"--START"}, false, true, false, 126, ""},
        {{"/KILL"}, true, false, false, 126, ""},
        {{"/Start", "/Kill"}, true, true, false, 126, ""},
        {{"--kill", "/Start"}, true, false, false, 126, ""},
        {{"--virtual=128"}, false, false, true, 128, ""},
        {{"--virtual", "--virtual-state=/tmp/K.state"}, false, false, true, 126, "/tmp/K.state"},
    };
    for (const auto& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        // Only the first argument is traced, so rows that begin alike show the same label.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        EXPECT_EQ(cl.kill, c.kill);
        EXPECT_EQ(cl.startHidden, c.startHidden);
        EXPECT_EQ(cl.virtualKeyboard, c.virtualKeyboard);
        EXPECT_EQ(cl.virtualModel, c.model);
        EXPECT_EQ(cl.virtualState, c.state);
    }
}

// An error outranks help: "--help" with "--bogus" gives status 2 and puts the usage on the error
// stream, not on the output.
TEST(CommandLine, HelpPrintsTheUsageAndAnUnknownSwitchIsAnError) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status; // empty: the program starts
        bool usageOnOut, usageOnErr;
    } cases[] = {
        {{"--help"}, 0, true, false},
        {{"-h"}, 0, true, false},
        {{"/?"}, 0, true, false},
        {{"--bogus"}, 2, false, true},
        {{"--virtual=127"}, 2, false, true},
        {{"/Start", "extra"}, 2, false, true},
        {{"--help", "--bogus"}, 2, false, true},
        // Qt's own options and their values are Qt's business.
        {{"-platform", "offscreen", "-style=fusion", "/Start"}, std::nullopt, false, false},
        {{"/Start"}, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::ostringstream out, err;
        EXPECT_EQ(EarlyExit(ParseCommandLine(c.args), out, err), c.status);
        // This one switch description stands for the whole usage text.
        EXPECT_EQ(out.str().find("--virtual-state=FILE") != std::string::npos, c.usageOnOut);
        EXPECT_EQ(err.str().find("--virtual-state=FILE") != std::string::npos, c.usageOnErr);
    }
    // Though switches match in any case, the message must quote the argument as it was typed.
    std::ostringstream out, err;
    EarlyExit(ParseCommandLine({"--Bogus"}), out, err);
    EXPECT_NE(err.str().find("unknown argument '--Bogus'"), std::string::npos);
}

TEST(SingleInstanceStart, ALockAndSocketLeftByACrashedInstanceDoNotBlockTheNextStart) {
    test::TestApplication();
    // What a crashed instance leaves: a lock file naming a process that no longer exists and
    // a socket file nobody listens on.
    {
        // Both files are flushed and closed at the end of this block, before Acquire looks at
        // them.
        QFile lock(SingleInstance::LockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("999999\nqelvar\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QFile socket(SingleInstance::ServerPath());
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    SingleInstance first;
    ASSERT_TRUE(first.Acquire());
    uint32_t got = 0;
    QObject::connect(&first, &SingleInstance::messageReceived,
                     [&](uint32_t, uint32_t word) { got = word; });
    ASSERT_TRUE(SingleInstance::SendToFirst(kMsgOpen, kWordOpen));
    // The word reaches the lambda while WaitFor processes events.
    EXPECT_TRUE(test::WaitFor([&] { return got == kWordOpen; }));
    // The first instance still holds its place, so the 50 ms wait runs out; after Release the same
    // call succeeds.
    EXPECT_FALSE(SingleInstance::WaitForFirstToEnd(50));
    first.Release();
    EXPECT_TRUE(SingleInstance::WaitForFirstToEnd(50));
    EXPECT_FALSE(SingleInstance::SendToFirst(kMsgOpen, kWordOpen, 200));
}

TEST(Companion, StartsWithoutWaitingAndItsAbsenceIsNoError) {
    test::TestApplication();
    test::TempDir dir;
    // The program file does not exist yet, so the start reports false.
    EXPECT_FALSE(StartCompanionProgram(dir.File("KbDaemon")));
    std::string program = dir.File("KbDaemon");
    test::WriteFileBytes(program, "#!/bin/sh\nsleep 5\n");
    // A script needs the execute permission to be started directly.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(StartCompanionProgram(program));
    // The script sleeps 5 seconds, so a call that waited for it would take over 5000 ms and miss
    // the 3000 ms limit.
    EXPECT_LT(timer.elapsed(), 3000); // it was not waited for
}

} // namespace
} // namespace qelvar
