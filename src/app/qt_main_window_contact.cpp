#include "app/qt_main_window_contact.h"

#include <QMetaObject>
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
    if (OnGuiThread()) {
        handler_.OnPrivateMessage(message, word);
        return;
    }
    if (closing_)
        return;
    QMetaObject::invokeMethod(
        this, [this, message, word] { handler_.OnPrivateMessage(message, word); },
        Qt::BlockingQueuedConnection);
}

void QtMainWindowContact::Post(uint32_t message, uint32_t word) {
    QMetaObject::invokeMethod(
        this, [this, message, word] { handler_.OnPrivateMessage(message, word); },
        Qt::QueuedConnection);
}

QTimer* QtMainWindowContact::Timer(uint32_t timerId) {
    QTimer*& t = timers_[timerId];
    if (!t) {
        t = new QTimer(this);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, [this, timerId] { handler_.OnWindowTimer(timerId); });
    }
    return t;
}

void QtMainWindowContact::StartTimerHere(uint32_t timerId, uint32_t delayMs) {
    Timer(timerId)->start(int(delayMs));
}

void QtMainWindowContact::StopTimer(uint32_t timerId) {
    auto it = timers_.find(timerId);
    if (it != timers_.end())
        it->second->stop();
}

void QtMainWindowContact::StartTimer(uint32_t timerId, uint32_t delayMs) {
    QMetaObject::invokeMethod(
        this, [this, timerId, delayMs] { StartTimerHere(timerId, delayMs); }, Qt::QueuedConnection);
}

void QtMainWindowContact::SetTrayIcon(int mode, int icon) {
    QMetaObject::invokeMethod(
        this, [this, mode, icon] { handler_.OnSetTrayIcon(mode, icon); }, Qt::QueuedConnection);
}

void QtMainWindowContact::HideMainWindow() {
    QMetaObject::invokeMethod(
        this, [this] { handler_.OnHideWindow(); }, Qt::QueuedConnection);
}

void QtMainWindowContact::ShowMessage(const char* textKey) {
    std::string key = textKey ? textKey : "";
    QMetaObject::invokeMethod(
        this, [this, key] { handler_.OnShowMessage(key); }, Qt::QueuedConnection);
}

void QtMainWindowContact::KeyboardAccessDenied(const std::string& path) {
    QMetaObject::invokeMethod(
        this, [this, path] { handler_.OnKeyboardAccessDenied(path); }, Qt::QueuedConnection);
}

} // namespace qelvar
