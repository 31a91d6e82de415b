// The main window as the command-line tool plays it: each message, timer and event the device
// threads send becomes a time-stamped line. Send and the timers run their work at once on the
// calling thread.
#pragma once

#include "device/main_window_contact.h"

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>

namespace qelvar::ctl {

class ConsoleContact final : public MainWindowContact {
public:
    explicit ConsoleContact(std::ostream& out) : out_(out) {}

    void Send(uint32_t message, uint32_t wordParameter) override;
    void Post(uint32_t message, uint32_t wordParameter) override;
    void StartTimer(uint32_t timerId, uint32_t delayMs) override;
    void SetTrayIcon(int, int) override {}
    void HideMainWindow() override {}
    void ShowMessage(const char* textKey) override;
    void KeyboardAccessDenied(const std::string& path) override;

    // A keyboard event as the listener saw it.
    void Event(uint16_t code);
    // Any other line, with a time stamp.
    void Line(const std::string& text);

private:
    std::mutex mutex_;
    std::ostream& out_;
};

// The local time as HH:MM:SS.mmm.
std::string TimeStamp();

} // namespace qelvar::ctl
