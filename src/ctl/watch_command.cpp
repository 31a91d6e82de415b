// qelvarctl watch: follows the keyboard's plugging and its own events as the desktop program
// does, printing a line for each.
#include "ctl/console_contact.h"
#include "ctl/ctl.h"

#include "device/device_state.h"
#include "device/key_event_listener.h"
#include "device/main_window_contact.h"
#include "device/presence_watcher.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace qelvar::ctl {
namespace {

constexpr long kMaxWatchSeconds = 7L * 24 * 3600;
// The loop only notices Ctrl+C, the end of --for and the watcher's own end and first pass: it
// looks no more often than the watcher scans for the keyboard. Events and plugging are printed
// by the device threads themselves as they happen.
constexpr auto kWatchPoll = kPresenceTestInterval;

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
}

// Installs the interrupt handler for the life of the object.
class InterruptCatcher {
public:
    InterruptCatcher() {
        g_interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~InterruptCatcher() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

bool ParseWatchArgs(const std::vector<std::string>& args, long& seconds) {
    seconds = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--for" && i + 1 < args.size())
            value = args[++i];
        else if (args[i].rfind("--for=", 0) == 0)
            value = args[i].substr(6);
        else
            return false;
        if (!ParseNumber(value, 0, kMaxWatchSeconds, seconds))
            return false;
    }
    return true;
}

int RunWatch(Context& ctx) {
    long seconds = -1;
    if (!ParseWatchArgs(ctx.args, seconds))
        return UsageError(ctx, "watch takes only --for SECONDS (a whole number of seconds)");

    // The contact outlives the threads that use it.
    ConsoleContact contact(*ctx.out);
    SetMainWindowContact(&contact);
    InterruptCatcher interrupts;
    KeyEventListener listener([&contact](uint16_t code) { contact.Event(code); });
    PresenceWatcher watcher;

    contact.Line(seconds < 0 ? "watching for the keyboard; Ctrl+C ends"
                             : "watching for the keyboard for " + std::to_string(seconds) +
                                   " s; Ctrl+C ends");
    // The listener first, as the desktop program starts them.
    const bool started = listener.Start() && watcher.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool toldAbsent = false;
    while (started && !g_interrupted && !watcher.Ended() &&
           (seconds < 0 || std::chrono::steady_clock::now() < deadline)) {
        if (!toldAbsent && watcher.Passes() > 0 && Device().lastReportedState.load() == 0) {
            contact.Line("no keyboard yet: waiting for one to be plugged in");
            toldAbsent = true;
        }
        std::this_thread::sleep_for(kWatchPoll);
    }

    watcher.RequestStop();
    listener.RequestStop();
    if (!watcher.Join(kDeviceThreadJoinTimeout) || !listener.Join(kDeviceThreadJoinTimeout)) {
        Fail(ctx, "the device threads did not stop");
        std::_Exit(kExitFailure); // they would be waited for without end
    }
    SetMainWindowContact(nullptr);

    if (!started)
        return Fail(ctx, "the device threads cannot be started");
    if (watcher.EnumerationFailed())
        return Fail(ctx, "the HID interfaces of this computer cannot be listed");
    if (g_interrupted)
        contact.Line("interrupted");
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND("watch", "[--for SECONDS]",
                   "Follows the keyboard until interrupted (Ctrl+C) or, with --for, for that many "
                   "seconds: prints a time-stamped line when it is plugged in (with its model) or "
                   "unplugged, and for each event the keyboard reports (its code and meaning). A "
                   "keyboard that is plugged in but may not be opened is named with the fix.",
                   RunWatch, true);

} // namespace qelvar::ctl
