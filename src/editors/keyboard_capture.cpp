#include "editors/keyboard_capture.h"

#include "editors/qt_key_events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace qelvar {

KeyboardCapture::KeyboardCapture(QWidget& dialog) : QObject(&dialog), dialog_(dialog) {}

KeyboardCapture::~KeyboardCapture() {
    Stop();
}

void KeyboardCapture::Start(KeyHandler handler) {
    handler_ = std::move(handler);
    if (running_)
        return;
    running_ = true;
    suspended_ = false;
    tried_ = false;
    Grab();
}

void KeyboardCapture::Stop() {
    if (!running_)
        return;
    running_ = false;
    if (!suspended_)
        Release();
    suspended_ = false;
    handler_ = nullptr;
}

void KeyboardCapture::Suspend() {
    if (!running_ || suspended_)
        return;
    suspended_ = true;
    Release();
}

void KeyboardCapture::Resume() {
    if (!running_ || !suspended_)
        return;
    suspended_ = false;
    Grab();
}

void KeyboardCapture::Grab() {
    qApp->installEventFilter(this);
    // Every key of the application goes to the dialog from now on.
    dialog_.grabKeyboard();
    TryGrab();
}

void KeyboardCapture::Release() {
    qApp->removeEventFilter(this);
    DropGrab();
    dialog_.releaseKeyboard();
}

void KeyboardCapture::TryGrab() {
    QWindow* window = dialog_.windowHandle();
    if (!running_ || grabbed_ || !window || !dialog_.isVisible() || !dialog_.isActiveWindow())
        return; // again when the dialog becomes the active window
    tried_ = true;
    grabbed_ = window->setKeyboardGrabEnabled(true);
    emit grabChanged();
}

void KeyboardCapture::DropGrab() {
    if (!grabbed_)
        return;
    grabbed_ = false;
    if (QWindow* window = dialog_.windowHandle())
        window->setKeyboardGrabEnabled(false);
}

bool KeyboardCapture::ForDialog(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && (widget == &dialog_ || dialog_.isAncestorOf(widget));
}

bool KeyboardCapture::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &dialog_ && type == QEvent::WindowActivate) {
        TryGrab();
        return false;
    }
    if (watched == &dialog_ && type == QEvent::WindowDeactivate) {
        DropGrab(); // the user went to another window: its keys are its own again
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!ForDialog(watched))
        return false;
    const KeyEventData data = KeyEventDataOf(*static_cast<QKeyEvent*>(event));
    if (!TakenWhileGrabbed(TranslateKeyEvent(data)))
        return false;
    event->accept(); // a ShortcutOverride accepted: no shortcut acts on the key
    if (type != QEvent::ShortcutOverride && handler_) {
        // The handler may stop the grab: keep it alive for the call.
        const KeyHandler handler = handler_;
        handler(data);
    }
    return true;
}

} // namespace qelvar
