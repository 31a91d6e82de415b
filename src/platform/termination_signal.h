// TerminationSignal: the signals that ask a program to end (SIGTERM when the session ends or a
// service manager stops it, SIGINT from Ctrl+C in a terminal, SIGHUP when its terminal goes)
// made readable on a descriptor, so that an event loop can end the program in order instead of
// the signal ending it at once, leaving its lock, its socket and the keyboard's channel behind.
// One object at a time may be installed; its destruction restores what the signals did before.
#pragma once

#include <csignal>
#include <iterator>

namespace qelvar {

class TerminationSignal {
public:
    TerminationSignal() = default;
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // False when the signals cannot be caught (another object holds them, or no descriptor
    // could be made): they then end the program as before.
    bool Install();
    // Readable once one of the signals has come; -1 before Install.
    int Descriptor() const { return readFd_; }
    // Empties the descriptor; true when a signal had come.
    bool Take();

private:
    void Uninstall();

    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction previous_[std::size(kSignals)] = {};
    int readFd_ = -1; // installed while open
    int writeFd_ = -1;
};

} // namespace qelvar
