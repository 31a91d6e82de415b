/*
 * Checks that a WorkerThread runs one body at a time, joins within a limit, and can be started
 * again after a join. The body shares atomics with the test and sleeps through SleepFor, which a
 * stop request cuts short.
 */
#include "device/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace qelvar {
namespace {

using std::chrono::milliseconds;

TEST(WorkerThread, StopEndsASleepAndJoinWaitsBoundedly) {
    WorkerThread worker;
    std::atomic<bool> sleptThrough{true};
    std::atomic<bool> release{false};
    ASSERT_TRUE(worker.Start([&] {
        // Ignores the stop request, so the 10 ms join below has to time out.
        while (!release)
            std::this_thread::sleep_for(milliseconds(1));
        sleptThrough = worker.SleepFor(milliseconds(60000));
    }));
    EXPECT_FALSE(worker.Start([] {})); // one body at a time
    EXPECT_FALSE(worker.Join(milliseconds(10)));
    EXPECT_FALSE(worker.Ended());
    release = true;
    worker.RequestStop();
    // Well under the 60 seconds of the sleep, which therefore cannot simply have run out.
    EXPECT_TRUE(worker.Join(milliseconds(5000)));
    EXPECT_FALSE(sleptThrough); // the long sleep ended on the stop request
    EXPECT_TRUE(worker.Ended());
}

TEST(WorkerThread, StartsAgainAfterAJoin) {
    WorkerThread worker;
    std::atomic<int> runs{0};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(worker.Start([&] { ++runs; }));
        EXPECT_TRUE(worker.Join(milliseconds(5000)));
    }
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace qelvar
