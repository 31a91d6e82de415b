/*
 * Carries calls from the device threads to the handler on the thread this object lives on. Send
 * alone waits until the handler has run; the other requests are queued and return without waiting.
 * Timers are created and started on that same thread, and a timeout reaches the handler with the
 * id the timer was started under.
 */
#include "app/qt_main_window_contact.h"

#include "app/gui_thread_call.h"

#include <QThread>
#include <QTimer>

namespace qelvar {

QtMainWindowContact::QtMainWindowContact(MainWindowHandler& handler, QObject* parent)
    : QObject(parent), handler_(handler) {}

QtMainWindowContact::~QtMainWindowContact() = default;

bool QtMainWindowContact::OnGuiThread() const {
    return QThread::currentThread() == thread();
}

void QtMainWindowContact::Send(uint32_t message, uint32_t word) {
    // A blocking hand-over from a thread to itself would never finish, so the handler is called
    // directly here, even after BeginShutdown.
    if (OnGuiThread()) {
        handler_.OnPrivateMessage(message, word);
        return;
    }
    // While the GUI thread waits for a device thread, a blocking call from that thread would leave
    // each waiting for the other; the message is dropped instead.
    if (closing_)
        return;
    CallOnThreadOf(this, GuiCall::kBlocking,
                   [this, message, word] { handler_.OnPrivateMessage(message, word); });
}

void QtMainWindowContact::Post(uint32_t message, uint32_t word) {
    CallOnThreadOf(this, GuiCall::kQueued,
                   [this, message, word] { handler_.OnPrivateMessage(message, word); });
}

QTimer* QtMainWindowContact::Timer(uint32_t timerId) {
    QTimer*& t = timers_[timerId];
    // The lookup has just added a null entry for a new id, so each id gets one timer, reused by
    // later starts and owned by this object.
    if (!t) {
        t = new QTimer(this);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, [this, timerId] { handler_.OnWindowTimer(timerId); });
    }
    return t;
}

void QtMainWindowContact::StartTimerHere(uint32_t timerId, uint32_t delayMs) {
    // Starting a running timer begins its delay again: 500 ms, restarted after 200 ms, fires once
    // at 700 ms.
    Timer(timerId)->start(int(delayMs));
}

void QtMainWindowContact::StopTimer(uint32_t timerId) {
    auto it = timers_.find(timerId);
    if (it != timers_.end())
        it->second->stop();
}

void QtMainWindowContact::StartTimer(uint32_t timerId, uint32_t delayMs) {
    CallOnThreadOf(this, GuiCall::kQueued,
                   [this, timerId, delayMs] { StartTimerHere(timerId, delayMs); });
}

void QtMainWindowContact::SetTrayIcon(int mode, int icon) {
    CallOnThreadOf(this, GuiCall::kQueued,
                   [this, mode, icon] { handler_.OnSetTrayIcon(mode, icon); });
}

void QtMainWindowContact::HideMainWindow() {
    CallOnThreadOf(this, GuiCall::kQueued, [this] { handler_.OnHideWindow(); });
}

void QtMainWindowContact::ShowMessage(const char* textKey) {
    // The queued call may run after the caller's text is gone, so it carries its own copy; null
    // becomes an empty key.
    std::string key = textKey ? textKey : "";
    CallOnThreadOf(this, GuiCall::kQueued, [this, key] { handler_.OnShowMessage(key); });
}

void QtMainWindowContact::KeyboardAccessDenied(const std::string& path) {
    CallOnThreadOf(this, GuiCall::kQueued, [this, path] { handler_.OnKeyboardAccessDenied(path); });
}

} // namespace qelvar
