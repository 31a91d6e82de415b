// The keyboard capture of the single-key page, owned by the dialog: while it runs, the dialog
// grabs the keyboard, so that the Super and menu keys, Print Screen and combinations such as
// Alt+Tab reach it instead of the desktop, and every key event meant for the dialog is judged
// by DecideCapture before any control sees it. The window system's grab is held while the
// dialog is the active window; stopping, or destroying the object, releases every grab.
#pragma once

#include "editors/key_capture.h"

#include <QObject>

#include <functional>

class QWidget;

namespace qelvar {

class KeyboardCapture final : public QObject {
    Q_OBJECT

public:
    // `dialog` receives the grab; `choice` tells which choice of the page is checked.
    KeyboardCapture(QWidget& dialog, std::function<KeyChoice()> choice);
    ~KeyboardCapture() override;

    // Starting twice keeps one grab; stopping when stopped does nothing.
    void Start();
    void Stop();
    bool Running() const { return running_; }
    // Whether the window system refused the grab of the shown dialog (some Wayland
    // compositors do): the capture then sees only the keys that reach the dialog's window.
    bool GrabRefused() const { return running_ && tried_ && !grabbed_; }

signals:
    void keyCaptured(KeyCode key);
    // The window system granted or refused the grab.
    void grabChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ForDialog(QObject* watched) const;
    // Asks the window system for the grab once the dialog's window is shown and active.
    void TryGrab();
    void DropGrab();

    QWidget& dialog_;
    std::function<KeyChoice()> choice_;
    bool running_ = false;
    bool tried_ = false;
    bool grabbed_ = false;
};

} // namespace qelvar
