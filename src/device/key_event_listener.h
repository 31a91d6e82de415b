// The key-event listener: a thread that finds the consumer collection of a supported keyboard,
// opens it as EventChannel, reads its input reports for as long as the keyboard is present and
// turns each event code into an action of the main window (a timer, or a change of the tray
// icon). It never sends commands. One listener runs at a time.
#pragma once

#include "device/hid_device.h"
#include "device/worker_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace qelvar {

// The keyboard's consumer collection, read by the listener.
CHidDevice& EventChannel();

class KeyEventListener {
public:
    // Called on the listener thread with every event code other than 0, before it is acted on.
    using EventObserver = std::function<void(uint16_t code)>;

    explicit KeyEventListener(EventObserver observer = {});
    // Stops the thread and waits for it.
    ~KeyEventListener();
    KeyEventListener(const KeyEventListener&) = delete;
    KeyEventListener& operator=(const KeyEventListener&) = delete;

    // Starts the thread; false when it runs already or cannot be created.
    bool Start();
    // Asks the thread to stop; a read in progress is cancelled.
    void RequestStop();
    // Waits at most `timeout` for the thread to end.
    bool Join(std::chrono::milliseconds timeout);
    bool Stop(std::chrono::milliseconds timeout) {
        RequestStop();
        return Join(timeout);
    }

    // Whether EventChannel is open on a keyboard's consumer collection: reports that the
    // keyboard sends from now on are seen.
    bool Reading() const { return reading_.load(); }
    // Searches completed so far (each lists the interfaces once).
    uint32_t Searches() const { return searches_.load(); }
    bool Ended() const { return thread_.Ended(); }

private:
    void Run();
    void ReadEvents(std::unique_lock<std::mutex>& channelLock);
    void Act(uint16_t code);

    EventObserver observer_;
    // Held by the listener whenever it uses EventChannel outside a read, so that a stopping
    // thread closes the channel only while the listener waits in Read or sleeps.
    std::mutex channelMutex_;
    std::atomic<bool> reading_{false};
    std::atomic<uint32_t> searches_{0};
    // Last, so that it is joined before the members it uses go away.
    WorkerThread thread_;
};

} // namespace qelvar
