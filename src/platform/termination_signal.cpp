/*
 * Turns termination signals into bytes in a pipe that an event loop can watch. Install makes the
 * pipe, publishes its write end in a global and sets the handler; the handler writes a byte, and
 * Take drains the pipe from ordinary code. Uninstall, run by the destructor, undoes this in an
 * order that matters. The global descriptor is also what limits the process to one installed
 * object at a time.
 */
#include "platform/termination_signal.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace qelvar {
namespace {

// The write end of the installed object's pipe: a signal handler can reach nothing else.
std::atomic<int> g_signalWriteFd{-1};

// Runs in the middle of whatever the signal interrupted, so it makes only async-signal-safe calls.
// errno is put back because the interrupted code may be about to read it after a failed call of
// its own.
extern "C" void OnTerminationSignal(int) {
    const int saved = errno;
    const int fd = g_signalWriteFd.load();
    if (fd >= 0) {
        const char byte = 1;
        (void)!::write(fd, &byte, 1); // a full pipe already says that a signal came
    }
    errno = saved;
}

} // namespace

TerminationSignal::~TerminationSignal() {
    Uninstall();
}

bool TerminationSignal::Install() {
    // A second Install on the same object keeps the existing pipe and the saved actions; saving
    // again would record this handler as the previous one.
    if (readFd_ >= 0)
        return true;
    int fds[2];
    // O_NONBLOCK serves both ends: the handler cannot hang on a full pipe, and the loop in Take
    // ends when the pipe is empty instead of waiting. O_CLOEXEC keeps the pipe out of programs
    // started by exec.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    int expected = -1;
    // Claims the global only while it is -1, so a second object fails here without touching the
    // signals. The descriptor is in place before the handler is set, so the handler's first run
    // already finds it.
    if (!g_signalWriteFd.compare_exchange_strong(expected, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    readFd_ = fds[0];
    writeFd_ = fds[1];
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Slow system calls that support it are resumed after the handler instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
    return true;
}

bool TerminationSignal::Take() {
    if (readFd_ < 0)
        return false;
    bool came = false;
    char buffer[64];
    // Signals that came since the last call merge into one true: three pending bytes are read
    // together and the next call returns false.
    while (::read(readFd_, buffer, sizeof buffer) > 0)
        came = true;
    return came;
}

void TerminationSignal::Uninstall() {
    if (readFd_ < 0)
        return;
    // The former actions return first, then the global is cleared, and only then are the
    // descriptors closed. Closing earlier would let a signal write to a descriptor number that may
    // already belong to something else.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    g_signalWriteFd.store(-1);
    ::close(readFd_);
    ::close(writeFd_);
    // Marks the object as not installed: Descriptor gives -1 again, and a further Uninstall does
    // nothing.
    readFd_ = writeFd_ = -1;
}

} // namespace qelvar
