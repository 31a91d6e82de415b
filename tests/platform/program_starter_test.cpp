/*
 * Puts program paths through CheckProgram, which judges the file alone, and through
 * DetachedProgramStarter::Start, which makes the real attempt. The first test runs both over one
 * table, so it shows the files that count as runnable and still fail at exec. The second starts a
 * real shell script and compares the text it leaves behind, which shows the arguments and the
 * working folder as the child saw them.
 */
#include "platform/program_starter.h"

#include "support/temp_dir.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::string MakeFile(const TempDir& dir, const std::string& name, const std::string& text,
                     mode_t mode) {
    std::string path = dir.File(name);
    // The mode is set with chmod after the write, so the umask cannot take bits away from it.
    EXPECT_TRUE(WriteFileBytes(path, text));
    ::chmod(path.c_str(), mode);
    return path;
}

TEST(ProgramStarterTest, OnlyARunnableFileIsStartedAndAFailedExecIsReported) {
    TempDir dir;
    const std::string marker = dir.File("ran");
    struct Case {
        const char* name;
        std::string path;
        ProgramCheck check;
        StartResult start;
    } cases[] = {
        {"missing", dir.File("gone"), ProgramCheck::kMissing, StartResult::kMissing},
        {"empty path", "", ProgramCheck::kMissing, StartResult::kMissing},
        {"folder", dir.Path(), ProgramCheck::kNotExecutable, StartResult::kNotExecutable},
        {"not executable", MakeFile(dir, "plain", "#!/bin/sh\ntouch " + marker + "\n", 0644),
         ProgramCheck::kNotExecutable, StartResult::kNotExecutable},
        {"interpreter missing", MakeFile(dir, "broken", "#!/no/such/shell\n", 0755),
         ProgramCheck::kRunnable, StartResult::kFailed},
        {"unknown format", MakeFile(dir, "garbage", "\x01\x02\x03 not a program", 0755),
         ProgramCheck::kRunnable, StartResult::kFailed},
    };
    DetachedProgramStarter starter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckProgram(c.path), c.check);
        EXPECT_EQ(starter.Start(c.path, {}, ""), c.start);
    }
    // A missing file reads as empty here. The marker would exist only if the script without the
    // execute bit had run.
    EXPECT_TRUE(ReadFileBytes(marker).empty());
}

TEST(ProgramStarterTest, ArgumentsArriveAsGivenWithoutAShellInTheWorkingFolder) {
    TempDir dir;
    const std::string out = dir.File("out");
    // The script fills a .tmp file and renames it, so the wait below cannot catch half-written
    // output. The space in its name is part of the test.
    const std::string program =
        MakeFile(dir, "show args",
                 "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > '" + out +
                     ".tmp' && mv '" + out + ".tmp' '" + out + "'\n",
                 0755);
    DetachedProgramStarter starter;
    ASSERT_EQ(starter.Start(program, {"a b", "$(touch x);", "*"}, "/tmp"), StartResult::kStarted);
    ASSERT_TRUE(test::WaitUntil([&] { return !ReadFileBytes(out).empty(); }));
    EXPECT_EQ(ReadFileBytes(out), "/tmp\n[a b]\n[$(touch x);]\n[*]\n");
    // A working folder that does not exist fails the start.
    EXPECT_EQ(starter.Start(program, {}, dir.File("no-such-folder")), StartResult::kFailed);
}

} // namespace
} // namespace qelvar
