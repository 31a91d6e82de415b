// The main window's side of the device threads' contact: every call is carried onto the GUI
// thread (blocking for Send, queued for the rest), where a MainWindowHandler does the work.
// The device threads never touch a GUI object.
#pragma once

#include "device/main_window_contact.h"

#include <QObject>

#include <atomic>
#include <map>
#include <string>

class QTimer;

namespace qelvar {

// What the main window does with what the device threads ask; runs on the GUI thread.
class MainWindowHandler {
public:
    virtual ~MainWindowHandler() = default;
    virtual void OnPrivateMessage(uint32_t message, uint32_t word) = 0;
    virtual void OnWindowTimer(uint32_t timerId) = 0;
    virtual void OnSetTrayIcon(int mode, int icon) = 0;
    virtual void OnHideWindow() = 0;
    virtual void OnShowMessage(const std::string& textKey) = 0;
    virtual void OnKeyboardAccessDenied(const std::string& path) = 0;
};

class QtMainWindowContact final : public QObject, public MainWindowContact {
    Q_OBJECT

public:
    // Lives on the calling (GUI) thread.
    explicit QtMainWindowContact(MainWindowHandler& handler, QObject* parent = nullptr);
    ~QtMainWindowContact() override;

    void Send(uint32_t message, uint32_t wordParameter) override;
    void Post(uint32_t message, uint32_t wordParameter) override;
    void StartTimer(uint32_t timerId, uint32_t delayMs) override;
    void SetTrayIcon(int mode, int icon) override;
    void HideMainWindow() override;
    void ShowMessage(const char* textKey) override;
    void KeyboardAccessDenied(const std::string& path) override;

    // From now on Send returns at once without running anything, so that the GUI thread can
    // wait for the device threads. Sends already waiting still run while the GUI thread
    // processes its events.
    void BeginShutdown() { closing_ = true; }

    // Stops a running one-shot timer (the handlers stop their timer first thing).
    void StopTimer(uint32_t timerId);
    // Starts a window timer from the GUI thread itself.
    void StartTimerHere(uint32_t timerId, uint32_t delayMs);

private:
    bool OnGuiThread() const;
    QTimer* Timer(uint32_t timerId);

    MainWindowHandler& handler_;
    std::atomic<bool> closing_{false};
    std::map<uint32_t, QTimer*> timers_; // GUI thread only
};

} // namespace qelvar
