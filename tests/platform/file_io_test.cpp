#include "platform/file_io.h"
#include "platform/hidapi_transport.h"
#include "platform/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/wait.h>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelvar {
namespace {

using Clock = std::chrono::steady_clock;

TEST(FileIo, ReadsRegularFilesOnlyAndNeverBlocksOrThrows) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("file"), "abc");
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0); // no writer: an open would wait
    struct Case {
        std::string path;
        uint64_t limit;
        FileReadResult expected;
        std::string bytes;
    } cases[] = {
        {dir.File("file"), 100, FileReadResult::kOk, "abc"},
        {dir.File("file"), 3, FileReadResult::kOk, "abc"},
        {dir.File("file"), 2, FileReadResult::kTooLarge, ""},
        {dir.File("missing"), 100, FileReadResult::kMissing, ""},
        {dir.File("file/below"), 100, FileReadResult::kMissing, ""},
        {dir.File("folder"), 100, FileReadResult::kNotRegular, ""},
        {dir.File("fifo"), 100, FileReadResult::kNotRegular, ""},
        {"/dev/null", 100, FileReadResult::kNotRegular, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = "old";
        EXPECT_EQ(ReadWholeFile(c.path, bytes, c.limit), c.expected) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }
    // A settings file that cannot be read reads as missing; writing to it is refused.
    EXPECT_EQ(ReadIniString(dir.File("folder"), "S", "k", "def"), "def");
    EXPECT_EQ(ReadIniString(dir.File("fifo"), "S", "k", "def"), "def");
    EXPECT_FALSE(WriteIniString(dir.File("fifo"), "S", "k", "v"));
}

TEST(FileIo, ReplacingRemovesOnlyTemporariesOfDeadWritersOfTheSameFile) {
    test::TempDir dir;
    const std::string target = dir.File("profile.fwc");
    // A write killed half-way leaves its temporary file; live writers' and other files' stay.
    pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string stale = target + ".tmp-" + std::to_string(dead) + "-3";
    const std::string live = target + ".tmp-" + std::to_string(getppid()) + "-0";
    const std::string other = dir.File("other.fwc.tmp-" + std::to_string(dead) + "-1");
    for (const auto& f : {stale, live, other})
        test::WriteFileBytes(f, "half");
    ASSERT_TRUE(ReplaceWholeFile(target, std::string("whole")));
    EXPECT_EQ(test::ReadFileBytes(target), "whole");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(FileIo, LocksExcludeWritersAndShareReaders) {
    test::TempDir dir;
    const std::string lockFile = dir.File("state.lock");
    FileLock a, b;
    ASSERT_TRUE(a.Acquire(lockFile, LockMode::kShared, std::chrono::milliseconds(0)));
    EXPECT_TRUE(b.Acquire(lockFile, LockMode::kShared, std::chrono::milliseconds(0)));
    b.Release();
    const auto start = Clock::now();
    EXPECT_FALSE(b.Acquire(lockFile, LockMode::kExclusive, std::chrono::milliseconds(50)));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        a.Release();
    });
    EXPECT_TRUE(b.Acquire(lockFile, LockMode::kExclusive, std::chrono::milliseconds(5000)));
    release.join();
    EXPECT_FALSE(a.Acquire(lockFile, LockMode::kShared, std::chrono::milliseconds(0)));
}

TEST(HidrawIo, AWriteTheNodeDoesNotTakeEndsWithItsTimeOut) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    const uint8_t report[64] = {4, 1};
    // Fill the pipe: from then on it takes nothing, as a stalled node.
    while (::write(fds[1], report, sizeof report) > 0) {
    }
    const auto start = Clock::now();
    EXPECT_EQ(PollingWrite(fds[1], report, sizeof report, 100), 0);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));

    uint8_t in[64];
    EXPECT_EQ(PollingRead(fds[0], in, sizeof in, 0), 64);
    while (PollingRead(fds[0], in, sizeof in, 0) > 0) { // room again
    }
    EXPECT_EQ(PollingRead(fds[0], in, sizeof in, 20), 0); // nothing to read: the time-out
    EXPECT_EQ(PollingWrite(fds[1], report, sizeof report, 100), 64);
    ::close(fds[0]); // the node went away
    std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(PollingWrite(fds[1], report, sizeof report, 100), -1);
    ::close(fds[1]);
}

// A reader that waits without bound sleeps in poll() until its wake-up descriptor is written,
// and so does a writer waiting for a node that takes nothing; the descriptor stays readable, so
// a wait begun after the wake-up ends at once too.
TEST(HidrawIo, TheWakeUpDescriptorEndsAnUnboundedReadAndAStalledWrite) {
    int node[2];
    ASSERT_EQ(::pipe2(node, O_NONBLOCK | O_CLOEXEC), 0);
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERT_GE(wake, 0);
    std::atomic<int> read{99};
    std::thread reader([&] {
        uint8_t in[64];
        read = PollingRead(node[0], in, sizeof in, -1, wake);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read, 99); // still waiting
    const uint64_t one = 1;
    ASSERT_EQ(::write(wake, &one, sizeof one), ssize_t(sizeof one));
    reader.join();
    EXPECT_EQ(read, 0);

    const uint8_t report[64] = {4};
    while (::write(node[1], report, sizeof report) > 0) {
    }
    const auto start = Clock::now();
    EXPECT_EQ(PollingWrite(node[1], report, sizeof report, 60000, wake), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
    uint8_t in[64];
    EXPECT_EQ(PollingRead(node[0], in, sizeof in, -1, wake), 0); // woken before it began
    ::close(wake);
    ::close(node[0]);
    ::close(node[1]);
}

} // namespace
} // namespace qelvar
