#include "device/presence_watcher.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "device/main_window_contact.h"
#include "device/main_window_messages.h"

#include <mutex>

namespace qelvar {
namespace {

// Opening or closing CommandChannel waits for any command exchange in progress, so that
// another thread never sees the channel change in the middle of one.
bool OpenCommandChannel(const HidInterfaceInfo& entry) {
    std::lock_guard<std::mutex> lock(DeviceLock());
    return CommandChannel().Open(entry, true, true, true, false);
}

void CloseCommandChannel() {
    std::lock_guard<std::mutex> lock(DeviceLock());
    Device().connected = 0;
    CommandChannel().Close();
}

bool IsCommandEntry(const HidInterfaceInfo& entry) {
    return entry.usagePage == kCommandUsagePage && entry.usage == kCommandUsage;
}

} // namespace

PresenceWatcher::~PresenceWatcher() {
    RequestStop();
}

bool PresenceWatcher::Start() {
    enumerationFailed_ = false;
    passes_ = 0;
    return thread_.Start([this] { Run(); });
}

void PresenceWatcher::RequestStop() {
    thread_.RequestStop();
}

bool PresenceWatcher::Join(std::chrono::milliseconds timeout) {
    return thread_.Join(timeout);
}

void PresenceWatcher::Run() {
    DeviceState& d = Device();
    channelPath_.clear();
    deniedTold_.clear();
    if (d.startupFlag.load() && !thread_.SleepFor(kStartHiddenDelay))
        return;
    if (!ProbePass()) {
        enumerationFailed_ = true;
        return;
    }
    bool firstPass = true;
    while (!thread_.StopRequested()) {
        if (d.connected.load()) {
            // The channel stays open; a cheap test of the path tells whether it still exists,
            // and the channel itself whether it is still the keyboard it was opened on (a quick
            // re-plug brings back the path, not the old channel).
            if (!ActiveHidTransport().Exists(channelPath_) || !CommandChannel().StillAttached()) {
                CloseChannel();
                OnConnectionChanged(0);
            }
        } else {
            if (!SearchPass()) {
                enumerationFailed_ = true;
                break;
            }
            if (firstPass) {
                // Started with the keyboard absent: a later arrival does not open the window.
                const int state = d.connected.load();
                OnConnectionChanged(state);
                if (state == 0)
                    d.startupFlag = 1;
            }
        }
        firstPass = false;
        ++passes_;
        if (!thread_.SleepFor(d.connected.load() ? kPresenceTestInterval : kSearchInterval))
            break;
    }
    CloseChannel();
    // A watcher started again reports the keyboard afresh.
    d.lastReportedState = 0;
}

bool PresenceWatcher::ProbePass() {
    // One exchange with the first keyboard found, before the watching starts.
    CHidDevice& channel = CommandChannel();
    if (!channel.Enumerate())
        return false;
    while (const HidInterfaceInfo* entry = channel.NextPath()) {
        if (thread_.StopRequested())
            break;
        if (!MatchPath(*entry) || !OpenCommandChannel(*entry))
            continue;
        if (MatchOpened(channel)) {
            Device().connected = 1;
            uint8_t scratch[kDeviceStateBlockSize];
            ReadDeviceStateBlock(scratch);
            CloseCommandChannel();
            break;
        }
        CloseCommandChannel();
    }
    channel.FreePathList();
    Device().connected = 0;
    return true;
}

bool PresenceWatcher::SearchPass() {
    CHidDevice& channel = CommandChannel();
    if (!channel.Enumerate())
        return false;
    DeviceState& d = Device();
    std::string denied;
    bool deniedIsCommand = false;
    while (const HidInterfaceInfo* entry = channel.NextPath()) {
        if (thread_.StopRequested())
            break;
        if (!MatchPath(*entry))
            continue;
        if (!OpenCommandChannel(*entry)) {
            // Name the command interface when it is among the refused ones: it is the one
            // that matters.
            if (channel.LastOpenAccessDenied() &&
                (denied.empty() || (!deniedIsCommand && IsCommandEntry(*entry)))) {
                denied = entry->path;
                deniedIsCommand = IsCommandEntry(*entry);
            }
            continue;
        }
        if (const KeyboardModel* model = MatchOpened(channel)) {
            d.keyCount = int32_t(model->keyCount);
            d.keyMapSize = int32_t(model->keyMapSize);
            channelPath_ = entry->path;
            d.connected = 1;
            OnConnectionChanged(1);
            break;
        }
        CloseCommandChannel();
    }
    channel.FreePathList();
    TellAccessDenied(d.connected.load() ? std::string() : denied);
    return true;
}

void PresenceWatcher::TellAccessDenied(const std::string& deniedPath) {
    if (deniedPath.empty()) {
        // The refused interface is gone (or opened since): the window stops naming it.
        if (!deniedTold_.empty())
            CurrentMainWindowContact().KeyboardAccessDenied(std::string());
        deniedTold_.clear();
        return;
    }
    if (deniedPath == deniedTold_)
        return;
    deniedTold_ = deniedPath;
    CurrentMainWindowContact().KeyboardAccessDenied(deniedPath);
}

void PresenceWatcher::CloseChannel() {
    CloseCommandChannel();
    channelPath_.clear();
}

void PresenceWatcher::OnConnectionChanged(int state) {
    DeviceState& d = Device();
    if (state == d.lastReportedState.load())
        return;
    MainWindowContact& window = CurrentMainWindowContact();
    if (state == 0) {
        d.cachedActiveProfile = -1;
        window.Send(kMsgRemoved, kWordRemoved);
        window.HideMainWindow();
        window.SetTrayIcon(kTrayModeConnection, kIconNoKeyboard);
    } else {
        if (ReadArrivalFacts().defaultKeyMap != RESULT_OK)
            window.ShowMessage(kTextDefaultMatrixPrompt);
        window.Send(kMsgProf, kWordProf);
        window.SetTrayIcon(kTrayModeConnection, kIconConnected);
    }
    d.lastReportedState = state;
    if (d.startupFlag.load() == 0) {
        if (state == 1)
            window.Post(kMsgOpen, kWordOpen);
        d.startupFlag = 1;
    }
}

} // namespace qelvar
