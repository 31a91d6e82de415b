// How the device threads talk to the main window without touching any of its objects. The
// core defines the interface; the GUI implements it with queued and blocking-queued calls onto
// its own thread, the command-line tool and the tests implement it without a GUI. Every
// operation may be called from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace qelvar {

class MainWindowContact {
public:
    virtual ~MainWindowContact() = default;

    // Runs the main window's handler of a private message on the window's thread and returns
    // when it is done (keyboard arrival and removal). A GUI that stops the device threads from
    // its own thread must keep running these handlers, or refuse them, while it waits.
    virtual void Send(uint32_t message, uint32_t wordParameter) = 0;

    // Queues a private message for the window's thread and returns at once.
    virtual void Post(uint32_t message, uint32_t wordParameter) = 0;

    // Starts (or restarts) a one-shot timer of the window; its work runs on the window's thread.
    virtual void StartTimer(uint32_t timerId, uint32_t delayMs) = 0;

    // The notification-area icon: see TrayIconState for what mode and icon mean.
    virtual void SetTrayIcon(int mode, int icon) = 0;

    virtual void HideMainWindow() = 0;

    // Shows the language text `textKey` in a message box with an OK button. May return before
    // the user has closed it.
    virtual void ShowMessage(const char* textKey) = 0;

    // A supported keyboard is plugged in but its interface at `path` may not be opened for
    // lack of access rights. Told once each time this appears, and with an empty path once
    // that interface has gone or could be opened.
    virtual void KeyboardAccessDenied(const std::string& path) = 0;
};

// The contact used by the device threads. Until one is set (and after null is set) it is a
// contact that does nothing. The caller keeps ownership and keeps the object alive while the
// device threads run.
MainWindowContact& CurrentMainWindowContact();
void SetMainWindowContact(MainWindowContact* contact);

} // namespace qelvar
