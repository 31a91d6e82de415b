#include "platform/program_starter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qelvar {
namespace {

// What the started side reports through the pipe before it ends: which step failed and errno.
struct ChildReport {
    int step; // 1 intermediate fork, 2 chdir, 3 exec
    int error;
};

// Writes all of a small report from a forked child, where only async-signal-safe calls may be
// made.
void ReportFromChild(int fd, int step, int error) {
    const ChildReport report{step, error};
    const char* p = reinterpret_cast<const char*>(&report);
    size_t left = sizeof report;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= size_t(n);
    }
}

} // namespace

ProgramCheck CheckProgram(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return ProgramCheck::kMissing;
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return ProgramCheck::kNotExecutable;
    return ProgramCheck::kRunnable;
}

StartResult DetachedProgramStarter::Start(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& workingFolder) {
    switch (CheckProgram(program)) {
    case ProgramCheck::kMissing:
        return StartResult::kMissing;
    case ProgramCheck::kNotExecutable:
        return StartResult::kNotExecutable;
    case ProgramCheck::kRunnable:
        break;
    }
    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return StartResult::kFailed;
    const pid_t intermediate = ::fork();
    if (intermediate < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return StartResult::kFailed;
    }
    if (intermediate == 0) {
        ::close(pipeFds[0]);
        ::setsid(); // its own session: a signal to this program's group does not reach it
        const pid_t child = ::fork();
        if (child < 0) {
            ReportFromChild(pipeFds[1], 1, errno);
            ::_exit(1);
        }
        if (child == 0) {
            if (folder && ::chdir(folder) != 0) {
                ReportFromChild(pipeFds[1], 2, errno);
                ::_exit(127);
            }
            ::execv(argv[0], argv.data());
            ReportFromChild(pipeFds[1], 3, errno); // reached only when exec failed
            ::_exit(127);
        }
        ::_exit(0); // the program is adopted by the system and never waited for here
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    // The write end closes on a successful exec (close-on-exec) or when the child ends: an
    // empty read means the program is running.
    ChildReport report{};
    ssize_t n;
    do {
        n = ::read(pipeFds[0], &report, sizeof report);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    if (n != 0)
        return StartResult::kFailed;
    return StartResult::kStarted;
}

} // namespace qelvar
