#include "device/key_event_listener.h"

#include "device/keyboard_discovery.h"
#include "device/keyboard_events.h"
#include "device/main_window_contact.h"
#include "device/main_window_messages.h"
#include "device/presence_watcher.h"

#include <thread>

namespace qelvar {
namespace {

constexpr std::chrono::milliseconds kIconHold{1};

// The icon-change guard: one icon change at a time.
std::mutex& IconChangeGuard() {
    static std::mutex guard;
    return guard;
}

// Runs on the listener thread, so changes happen in the order the events arrived (a change
// left to a thread of its own could overtake an earlier one and leave the signalled icon up).
void ChangeIcon(uint16_t code) {
    std::lock_guard<std::mutex> guard(IconChangeGuard());
    if (code == EVENT_ICON_SIGNALLED)
        CurrentMainWindowContact().SetTrayIcon(kTrayModeSignalled, 0);
    else
        CurrentMainWindowContact().SetTrayIcon(kTrayModeConnection, 0);
    std::this_thread::sleep_for(kIconHold);
}

} // namespace

CHidDevice& EventChannel() {
    static CHidDevice channel;
    return channel;
}

KeyEventListener::KeyEventListener(EventObserver observer) : observer_(std::move(observer)) {}

KeyEventListener::~KeyEventListener() {
    RequestStop();
}

bool KeyEventListener::Start() {
    searches_ = 0;
    return thread_.Start([this] { Run(); });
}

void KeyEventListener::RequestStop() {
    thread_.RequestStop();
    // The listener holds the mutex except while it reads or sleeps; a read ends at once.
    std::lock_guard<std::mutex> lock(channelMutex_);
    EventChannel().Close();
}

bool KeyEventListener::Join(std::chrono::milliseconds timeout) {
    return thread_.Join(timeout);
}

void KeyEventListener::Run() {
    CHidDevice& channel = EventChannel();
    std::unique_lock<std::mutex> lock(channelMutex_);
    while (!thread_.StopRequested()) {
        if (!channel.Enumerate())
            break;
        while (const HidInterfaceInfo* entry = channel.NextPath()) {
            if (thread_.StopRequested())
                break;
            if (!MatchPath(*entry) || !channel.Open(*entry, true, false, true, false))
                continue;
            if (MatchOpenedConsumer(channel)) {
                reading_ = true;
                ReadEvents(lock);
                reading_ = false;
                channel.Close();
                break;
            }
            channel.Close();
        }
        channel.FreePathList();
        ++searches_;
        lock.unlock();
        const bool goOn = thread_.SleepFor(kSearchInterval);
        lock.lock();
        if (!goOn)
            break;
    }
    channel.Close();
    channel.FreePathList();
}

void KeyEventListener::ReadEvents(std::unique_lock<std::mutex>& channelLock) {
    CHidDevice& channel = EventChannel();
    for (;;) {
        uint8_t* buffer = channel.InputReportBuffer();
        const size_t length = channel.Capabilities().inputReportByteLength;
        size_t bytes = 0;
        channelLock.unlock();
        const bool ok = channel.Read(buffer, length, &bytes, kInfinite);
        channelLock.lock();
        // A failed read: the keyboard was unplugged, or a stop closed the channel.
        if (!ok || thread_.StopRequested())
            return;
        channel.ParseReport(buffer, bytes, HidReportType::Input);
        const uint16_t code = EventCodeOf(channel.Items(HidReportType::Input), buffer, bytes);
        if (code == EVENT_NONE)
            continue;
        channelLock.unlock();
        if (observer_)
            observer_(code);
        Act(code);
        channelLock.lock();
    }
}

void KeyEventListener::Act(uint16_t code) {
    switch (code) {
    case EVENT_LIGHTING_CHANGED:
        CurrentMainWindowContact().StartTimer(kTimerLighting, 0);
        break;
    case EVENT_PROFILE_CHANGED:
        CurrentMainWindowContact().StartTimer(kTimerProfile, 0);
        break;
    case EVENT_ICON_CONNECTION:
    case EVENT_ICON_SIGNALLED:
        ChangeIcon(code);
        break;
    default:
        break; // 0x1801..0x1804 are accepted without action; others are ignored
    }
}

} // namespace qelvar
