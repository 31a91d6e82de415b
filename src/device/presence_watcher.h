// The presence watcher: a thread that finds a supported keyboard, keeps CommandChannel open
// on its command collection, notices when it is unplugged and plugged in again, and tells the
// main window of each change through the current MainWindowContact. It is the only thread
// that opens and closes CommandChannel. One watcher runs at a time.
#pragma once

#include "device/worker_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace qelvar {

// The existence test runs this often while the keyboard is present...
constexpr std::chrono::milliseconds kPresenceTestInterval{100};
// ...and the interfaces are listed this often while it is absent.
constexpr std::chrono::milliseconds kSearchInterval{1000};
// The pause before the first search when the program started hidden ("/Start").
constexpr std::chrono::milliseconds kStartHiddenDelay{10};
// Long enough for the arrival reads of an unresponsive keyboard.
constexpr std::chrono::milliseconds kDeviceThreadJoinTimeout{5000};

class PresenceWatcher {
public:
    PresenceWatcher() = default;
    // Stops the thread and waits for it.
    ~PresenceWatcher();
    PresenceWatcher(const PresenceWatcher&) = delete;
    PresenceWatcher& operator=(const PresenceWatcher&) = delete;

    // Starts the thread; false when it runs already or cannot be created. The start-up flag
    // of the device state is read as it is now ("/Start" sets it before).
    bool Start();
    void RequestStop();
    // Waits at most `timeout` for the thread to end; true when it has been joined. The thread
    // closes CommandChannel and clears the connected flag when it stops.
    bool Join(std::chrono::milliseconds timeout = kDeviceThreadJoinTimeout);
    bool Stop(std::chrono::milliseconds timeout = kDeviceThreadJoinTimeout) {
        RequestStop();
        return Join(timeout);
    }

    // Reports a change of the connected state (0 or 1) to the main window: on arrival reads
    // the factory key map and the macro capacity first. A state equal to the one last
    // reported changes nothing. Runs on the watcher thread (or, with no watcher running, on
    // the caller's).
    void OnConnectionChanged(int state);

    // The thread has returned: stopped, or the interfaces could not be listed.
    bool Ended() const { return thread_.Ended(); }
    bool EnumerationFailed() const { return enumerationFailed_.load(); }
    // Passes of the watching loop completed so far.
    uint32_t Passes() const { return passes_.load(); }

private:
    void Run();
    bool ProbePass();
    bool SearchPass();
    void TellAccessDenied(const std::string& deniedPath);
    void CloseChannel();

    std::atomic<bool> enumerationFailed_{false};
    std::atomic<uint32_t> passes_{0};
    // Watcher thread only.
    std::string channelPath_;
    std::string deniedTold_; // the denied interface the main window was told of
    // Last, so that it is joined before the members it uses go away.
    WorkerThread thread_;
};

} // namespace qelvar
