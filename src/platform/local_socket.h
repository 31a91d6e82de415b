// A stream socket in the file system through which processes of the same user reach each
// other: a listener that accepts only connections of this user's processes, and a sender that
// connects and writes one message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

class LocalListener {
public:
    LocalListener() = default;
    // Stops listening and removes the socket file.
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Listens at `path`, replacing a file left there; the file is open to this user
    // only. False (nothing listening) when the path is too long or the socket cannot be made.
    bool Listen(const std::string& path);
    // The listening descriptor (readable when a connection waits); -1 when not listening.
    int Descriptor() const { return fd_; }
    // A waiting connection of a process of this user, non-blocking; -1 when none waits. A
    // connection of another user's process is closed unread.
    int AcceptOwn();
    void Close();

private:
    int fd_ = -1;
    std::string path_;
};

// Reads what a non-blocking connection has into `buffer` (appended); false once the peer has
// closed it or it failed, true while more may come.
bool ReadAvailable(int fd, std::vector<uint8_t>& buffer);

// Connects to the listener at `path` and writes `bytes`, waiting at most `timeoutMs` for each;
// false when nothing listens there or the message could not be written whole.
bool SendToLocalSocket(const std::string& path, const std::vector<uint8_t>& bytes, int timeoutMs);

} // namespace qelvar
