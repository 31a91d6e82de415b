/*
 * Passes messages between local processes over a Unix stream socket named by a path. On the
 * receiving side Listen comes first, AcceptOwn then hands out connections, and ReadAvailable
 * drains each one. SendToLocalSocket connects, writes and closes, and that close makes
 * ReadAvailable return false, which marks the end of the message. A descriptor from AcceptOwn
 * belongs to the caller, who must close it.
 */
#include "platform/local_socket.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace qelvar {
namespace {

constexpr int kBacklog = 8;

bool AddressOf(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for a final zero, which the memset has already put there.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

void CloseQuietly(int fd) {
    if (fd >= 0)
        ::close(fd);
}

} // namespace

LocalListener::~LocalListener() {
    Close();
}

bool LocalListener::Listen(const std::string& path) {
    // Done before the path is checked, so a failed call also ends any earlier listening.
    Close();
    sockaddr_un address;
    if (!AddressOf(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A file left at the path by a process that ended without removing its socket.
    ::unlink(path.c_str());
    // Made with no access for others from the start, then opened to this user.
    const mode_t previous = ::umask(0177);
    // bind creates the socket file, and the mask turns 0777 into 0600, so the mask must be set
    // before this call.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, kBacklog) != 0) {
        if (bound)
            ::unlink(path.c_str());
        CloseQuietly(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

int LocalListener::AcceptOwn() {
    if (fd_ < 0)
        return -1;
    // A refused connection must not hide the ones queued behind it, so the loop goes on until
    // accept4 has nothing to give.
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return -1;
        ucred peer{};
        socklen_t size = sizeof peer;
        // The kernel supplies the peer's user, not the peer itself. A connection whose credentials
        // cannot be read is refused too.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
            peer.uid == ::geteuid())
            return fd;
        CloseQuietly(fd); // another user's process: not heard
    }
}

void LocalListener::Close() {
    // Makes repeated calls harmless and removes the path only if this object is listening there.
    if (fd_ < 0)
        return;
    CloseQuietly(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
    path_.clear();
}

// Bytes that arrived before the peer closed are already in the buffer when this returns false, so
// use them before dropping the connection.
bool ReadAvailable(int fd, std::vector<uint8_t>& buffer) {
    uint8_t chunk[512];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer.insert(buffer.end(), chunk, chunk + n);
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool SendToLocalSocket(const std::string& path, const std::vector<uint8_t>& bytes, int timeoutMs) {
    sockaddr_un address;
    if (!AddressOf(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Connecting to a listener whose queue is full, and writing, wait at most this long.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    size_t sent = 0;
    while (ok && sent < bytes.size()) {
        // send may take only part of the bytes, so the loop continues from the offset.
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    CloseQuietly(fd);
    return ok;
}

} // namespace qelvar
