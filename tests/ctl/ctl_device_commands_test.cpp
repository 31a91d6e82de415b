// Runs the built command-line tool against its virtual keyboard.
#include "support/run_ctl.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using qelvar::test::CtlResult;
using qelvar::test::LinesStartingWith;
using qelvar::test::RunCtl;

TEST(CtlDevice, InfoNamesTheModel) {
    CtlResult r = RunCtl("--virtual info");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("126-key"), std::string::npos);
    EXPECT_NE(r.output.find("16384 bytes"), std::string::npos);
    r = RunCtl("--virtual=128 info");
    EXPECT_NE(r.output.find("128-key"), std::string::npos);
}

// The 126-key model stores 378 bytes for each profile, so profile 2 starts at 2 * 378 = 756, and
// at 56 bytes a request the map takes seven requests, the last with 42 bytes.
TEST(CtlDevice, TraceShowsSevenKeyMapRequestsAndBadProfileSendsNothing) {
    CtlResult r = RunCtl("--virtual --trace read-keymap 2");
    ASSERT_EQ(r.status, 0) << r.output;
    auto sent = LinesStartingWith(r.output, ">");
    auto received = LinesStartingWith(r.output, "<");
    // Asserted rather than expected, because the checks below index sent[0] and sent[6].
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(received.size(), 7u);
    // "> " then 64 two-digit bytes separated by single spaces.
    EXPECT_EQ(sent[0].size(), 2u + 64 * 3 - 1);
    // The checksum goes low byte first: 0x07 + 0x38 + 0xf4 + 0x02 = 309 = 0x135, sent as 35 01.
    EXPECT_EQ(sent[0].substr(0, 17), "> 04 35 01 07 38 "); // checksum, command, length
    EXPECT_EQ(sent[0].substr(17, 5), "f4 02");             // offset 756
    // Each byte takes three characters after the two of "> ", so byte 4, the length, starts at 2 +
    // 4 * 3 = 14.
    EXPECT_EQ(sent[6].substr(14, 8), "2a 44 04");          // 42 bytes at 1092

    // Profiles run from 0 to 2. The bad number must be refused before a report goes out, hence no
    // ">" line in the trace.
    r = RunCtl("--virtual --trace read-keymap 3");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(LinesStartingWith(r.output, ">").empty());
    EXPECT_NE(r.output.find("bad profile"), std::string::npos);
}

TEST(CtlDevice, StateFileIsSharedBetweenRunsAndUsageErrorsAreReported) {
    qelvar::test::TempDir dir;
    std::string state = "--virtual-state=" + dir.File("kb");
    EXPECT_EQ(RunCtl(state + " boot").status, 0);
    EXPECT_EQ(RunCtl(state + " read-default-keymap").status, 0);
    EXPECT_EQ(RunCtl("--virtual read-keymap").status, 2);
    EXPECT_EQ(RunCtl("--virtual no-such-command").status, 2);
    EXPECT_EQ(RunCtl("--virtual=99 info").status, 2);
    CtlResult help = RunCtl("read-keymap --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("PROFILE"), std::string::npos);
}

} // namespace
