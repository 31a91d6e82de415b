/*
 * Runs one body on a std::thread and lets the owner stop it early or wait for it with a time
 * limit. One mutex and condition variable serve two waits: SleepFor wakes on the stop flag, Join
 * on running_ turning false, which the new thread does once the body has returned.
 */
#include "device/worker_thread.h"

#include <system_error>

namespace qelvar {

WorkerThread::~WorkerThread() {
    RequestStop();
    if (!thread_.joinable())
        return;
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach(); // destroyed by its own body: it ends as soon as that returns
    else
        thread_.join();
}

bool WorkerThread::Start(std::function<void()> body) {
    if (thread_.joinable())
        return false;
    stop_.store(false, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set before the thread exists, so that Join or Ended right after Start cannot take a body
        // that has not begun for a finished one.
        running_ = true;
    }
    try {
        thread_ = std::thread([this, body = std::move(body)] {
            body();
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
            changed_.notify_all();
        });
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        return false;
    }
    return true;
}

void WorkerThread::RequestStop() {
    // The mutex keeps the store from falling between SleepFor's check of the flag and its wait,
    // where the notification would be lost and the sleep would run its full length.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true, std::memory_order_release);
    changed_.notify_all();
}

bool WorkerThread::SleepFor(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, duration, [this] { return StopRequested(); });
    return !StopRequested();
}

bool WorkerThread::Join(std::chrono::milliseconds timeout) {
    if (!thread_.joinable())
        return true;
    if (thread_.get_id() == std::this_thread::get_id())
        return false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [this] { return !running_; }))
            return false;
    }
    thread_.join();
    return true;
}

bool WorkerThread::Ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !running_;
}

} // namespace qelvar
