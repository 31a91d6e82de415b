// A thread that runs one body and can be asked to stop: the body checks StopRequested in its
// loops and sleeps through SleepFor, which ends early on a stop request. Join waits a bounded
// time, so that a program can shut down cleanly whatever the thread is doing. One owner starts,
// stops and joins it; the body may run on only one thread at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qelvar {

class WorkerThread {
public:
    WorkerThread() = default;
    // Requests a stop and waits for the body without a bound.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the body on a new thread. False when it is already started and not yet joined,
    // or when the system cannot create a thread.
    bool Start(std::function<void()> body);

    void RequestStop();
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

    // Sleeps for `duration` unless a stop is requested first; false when stopping.
    bool SleepFor(std::chrono::milliseconds duration);

    // Waits at most `timeout` for the body to end and then joins the thread. True when no
    // thread is left to join; false on time-out, or when called from the thread itself.
    bool Join(std::chrono::milliseconds timeout);

    // Whether the body has returned (it may still need joining).
    bool Ended() const;

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false; // the body has not returned yet
};

} // namespace qelvar
