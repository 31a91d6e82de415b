// The local socket between instances: the file open to its user only, a leftover replaced,
// messages arriving whole in pieces of any size, and a sender told when nobody listens.
#include "platform/local_socket.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace qelvar {
namespace {

// Waits until `fd` is readable (or a second has passed).
bool WaitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 1000) == 1;
}

TEST(LocalSocketTest, AListenerHearsItsOwnUsersMessagesWhole) {
    test::TempDir dir;
    const std::string path = dir.File("instance.socket");
    // A socket file left by a crashed listener.
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    LocalListener listener;
    ASSERT_TRUE(listener.Listen(path));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // nobody else may connect

    EXPECT_EQ(listener.AcceptOwn(), -1); // nothing waits yet
    const std::vector<uint8_t> message{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(SendToLocalSocket(path, message, 1000));
    ASSERT_TRUE(WaitReadable(listener.Descriptor()));
    const int fd = listener.AcceptOwn();
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> received;
    // The sender has written everything and closed: the whole message, then the end.
    while (WaitReadable(fd) && ReadAvailable(fd, received)) {
    }
    EXPECT_EQ(received, message);
    ::close(fd);

    listener.Close();
    EXPECT_NE(::access(path.c_str(), F_OK), 0); // the file goes with the listener
    EXPECT_FALSE(SendToLocalSocket(path, message, 200));
}

TEST(LocalSocketTest, NothingListensWhereThePathCannotHoldASocket) {
    test::TempDir dir;
    LocalListener listener;
    EXPECT_FALSE(listener.Listen(dir.File(std::string(200, 'x'))));
    EXPECT_FALSE(listener.Listen(dir.File("missing/folder.socket")));
    EXPECT_EQ(listener.Descriptor(), -1);
    EXPECT_FALSE(SendToLocalSocket(dir.File("nobody.socket"), {1}, 200));
    EXPECT_FALSE(SendToLocalSocket(dir.File(std::string(200, 'x')), {1}, 200));
}

} // namespace
} // namespace qelvar
