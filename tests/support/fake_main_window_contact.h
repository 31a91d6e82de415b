// A main window for tests of the device threads: records every call it gets, from any thread,
// as one line of text ("send 5452 50524f46", "tray 0 141", "timer 1053 0", ...) and keeps the
// tray icon as the real window would.
#pragma once

#include "device/main_window_contact.h"
#include "device/tray_icon_state.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qelvar::test {

class FakeMainWindowContact final : public MainWindowContact {
public:
    // Work to run inside Send before it returns, as the window's handler would.
    void SetSendHandler(std::function<void(uint32_t message, uint32_t word)> handler);

    void Send(uint32_t message, uint32_t wordParameter) override;
    void Post(uint32_t message, uint32_t wordParameter) override;
    void StartTimer(uint32_t timerId, uint32_t delayMs) override;
    void SetTrayIcon(int mode, int icon) override;
    void HideMainWindow() override;
    void ShowMessage(const char* textKey) override;
    void KeyboardAccessDenied(const std::string& path) override;

    std::vector<std::string> Calls() const;
    // How many recorded calls equal `call`.
    size_t Count(const std::string& call) const;
    void ClearCalls();
    int ShownIcon() const;

private:
    void Record(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    TrayIconState tray_;
    std::function<void(uint32_t, uint32_t)> sendHandler_;
};

// The lines the fake records for the device threads' usual calls.
extern const char* const kCallArrival; // send PROF
extern const char* const kCallRemoval; // send 0x4753
extern const char* const kCallOpen;    // post OPEN
extern const char* const kCallHide;
extern const char* const kCallTrayConnected;
extern const char* const kCallTrayNoKeyboard;

} // namespace qelvar::test
