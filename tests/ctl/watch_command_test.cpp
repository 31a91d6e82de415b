// qelvarctl watch, run as a separate program against its virtual keyboard.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qelvar::test {
namespace {

// A running qelvarctl with its standard output and error on one pipe.
class Program {
public:
    explicit Program(const std::vector<std::string>& args) {
        std::vector<std::string> argv{std::string(QELVAR_PROGRAM_DIR) + "/qelvarctl"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return pid_ > 0; }

    // Reads output until it contains `text` (any text when empty: to the end of the output);
    // false when the program closes its output first.
    // Reads until `text` appears (or the end with an empty text); false at the end of the
    // output or after 10 seconds, so that a hung program cannot hang the test.
    bool ReadUntil(const std::string& text) {
        char buf[512];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (text.empty() || output_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) == 0)
                return false;
            ssize_t n = read(out_, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            output_.append(buf, size_t(n));
        }
        return true;
    }

    void Signal(int signal) const { kill(pid_, signal); }

    // Reads the rest of the output and the exit status; -1 when it did not exit normally.
    int Finish() {
        ReadUntil({});
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

class WatchCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            setenv(name, home_.Path().c_str(), 1);
    }
    TempDir home_;
};

TEST_F(WatchCommandTest, PrintsTheArrivalOfEachVirtualModel) {
    struct Case {
        const char* option;
        const char* arrival;
    };
    for (const Case& c :
         {Case{"--virtual", "arrived: 126-key keyboard (0c45:5004, 126 keys)"},
          Case{"--virtual=128", "arrived: 128-key keyboard (320f:5000, 128 keys)"}}) {
        SCOPED_TRACE(c.option);
        Program watch({c.option, "watch", "--for", "1"});
        ASSERT_TRUE(watch.Started());
        EXPECT_EQ(watch.Finish(), 0);
        EXPECT_NE(watch.Output().find(c.arrival), std::string::npos) << watch.Output();
        EXPECT_EQ(watch.Output().find("removed"), std::string::npos) << watch.Output();
    }
}

TEST_F(WatchCommandTest, InterruptEndsItCleanly) {
    Program watch({"--virtual", "watch"});
    ASSERT_TRUE(watch.Started());
    ASSERT_TRUE(watch.ReadUntil("arrived: 126-key keyboard")) << watch.Output();
    watch.Signal(SIGINT);
    EXPECT_EQ(watch.Finish(), 0);
    EXPECT_NE(watch.Output().find("interrupted"), std::string::npos) << watch.Output();
}

TEST_F(WatchCommandTest, RejectsABadDuration) {
    for (const char* value : {"x", "-1", "1.5"}) {
        SCOPED_TRACE(value);
        Program watch({"--virtual", "watch", "--for", value});
        ASSERT_TRUE(watch.Started());
        EXPECT_EQ(watch.Finish(), 2);
    }
}

} // namespace
} // namespace qelvar::test
