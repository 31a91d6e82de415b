/*
 * Reports what the device side would tell a main window as lines on a stream. The overrides pick
 * out the messages, timers and texts they know, word them and pass them to Line. Line alone takes
 * the mutex and writes, so lines from different threads do not mix. The mutex is not recursive, so
 * no caller may hold it when calling Line.
 */
#include "ctl/console_contact.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "device/keyboard_events.h"
#include "device/main_window_messages.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace qelvar::ctl {

std::string TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Milliseconds within the current second: a count ending in 12345 gives 345.
    const long millis = long(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    // The _r form fills the caller's own struct, so threads stamping lines at once share no static
    // buffer.
    localtime_r(&seconds, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min,
                  local.tm_sec, millis);
    return buf;
}

void ConsoleContact::Line(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The time is taken under the lock, so stamps are read in the order the lines appear. endl
    // flushes, which shows each line at once even through a pipe.
    out_ << TimeStamp() << "  " << text << std::endl;
}

void ConsoleContact::Send(uint32_t message, uint32_t wordParameter) {
    if (message == kMsgProf && wordParameter == kWordProf) {
        // Runs on the watcher thread, the one that owns the command channel.
        const DeviceState& d = Device();
        // Any key count other than kModel128's is reported as kModel126.
        const KeyboardModel* model =
            d.keyCount.load() == int32_t(kModel128.keyCount) ? &kModel128 : &kModel126;
        char ids[16];
        std::snprintf(ids, sizeof ids, "%04x:%04x", model->vendorId, model->productId);
        Line(std::string("arrived: ") + model->name + " keyboard (" + ids + ", " +
             std::to_string(model->keyCount) + " keys) on " + CommandChannel().Path());
    } else if (message == kMsgRemoved) {
        Line("removed: the keyboard was unplugged");
    }
}

void ConsoleContact::Post(uint32_t message, uint32_t wordParameter) {
    (void)message;
    (void)wordParameter; // OPEN: there is no window to show
}

void ConsoleContact::StartTimer(uint32_t timerId, uint32_t delayMs) {
    (void)delayMs;
    // The delay is ignored and the read happens right away; other timers do nothing here.
    if (timerId != kTimerProfile)
        return;
    uint8_t block[kDeviceStateBlockSize];
    const int result = ReadDeviceStateBlock(block);
    // The block holds a zero-based index, so a byte of 0 prints "active profile: 1 (index 0)".
    if (result == RESULT_OK)
        Line("active profile: " + std::to_string(block[kStateBlockActiveProfileByte] + 1) +
             " (index " + std::to_string(block[kStateBlockActiveProfileByte]) + ")");
    else
        Line(std::string("reading the active profile failed: ") + ResultName(result));
}

void ConsoleContact::ShowMessage(const char* textKey) {
    // Made a std::string so that the characters are compared, not the pointers; textKey must not
    // be null.
    if (std::string(textKey) == kTextDefaultMatrixPrompt)
        Line("warning: the keyboard's factory key map could not be read");
    else
        Line(std::string("message: ") + textKey);
}

void ConsoleContact::KeyboardAccessDenied(const std::string& path) {
    // An empty path names no device to report, so nothing is printed.
    if (!path.empty())
        Line(AccessDeniedMessage(path));
}

void ConsoleContact::Event(uint16_t code) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04x", code);
    Line(std::string("event ") + hex + ": " + KeyboardEventMeaning(code));
}

} // namespace qelvar::ctl
