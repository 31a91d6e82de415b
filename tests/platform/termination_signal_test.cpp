// Signals that ask the program to end arrive on a descriptor instead of ending it.
#include "platform/termination_signal.h"

#include <gtest/gtest.h>

#include <csignal>

#include <poll.h>

namespace qelvar {
namespace {

// Waits a while: a sanitizer may hand a signal to its handler a little later.
bool Readable(int fd, int waitMs = 2000) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, waitMs) == 1 && (p.revents & POLLIN);
}

TEST(TerminationSignalTest, EachSignalIsHeldForTheEventLoopAndOnlyOneObjectHoldsThem) {
    TerminationSignal termination;
    ASSERT_TRUE(termination.Install());
    ASSERT_GE(termination.Descriptor(), 0);
    EXPECT_FALSE(termination.Take());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(std::raise(signal), 0); // the test goes on: the signal did not end it
        EXPECT_TRUE(Readable(termination.Descriptor())) << signal;
        EXPECT_TRUE(termination.Take()) << signal;
        EXPECT_FALSE(Readable(termination.Descriptor(), 0)) << signal;
    }
    TerminationSignal second;
    EXPECT_FALSE(second.Install());
    EXPECT_EQ(second.Descriptor(), -1);
}

TEST(TerminationSignalTest, TheSignalsDoWhatTheyDidBeforeOnceTheObjectIsGone) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    {
        TerminationSignal termination;
        ASSERT_TRUE(termination.Install());
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    {
        TerminationSignal again; // the signals are free again
        EXPECT_TRUE(again.Install());
    }
    ::sigaction(SIGHUP, &before, nullptr);
}

} // namespace
} // namespace qelvar
