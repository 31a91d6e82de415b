// The dialog-owned keyboard grab, used by key capture on the single-key page and by macro
// recording: while it runs, the dialog grabs the keyboard, so that the Super and menu keys,
// Print Screen and combinations such as Alt+Tab reach it instead of the desktop, and every key
// event meant for the dialog goes to the running handler before any control sees it. Media
// keys and keys without a KeyCode go on as usual. The window system's grab is held while the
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
    // Receives each press and release the dialog takes (never a media key, never a key without
    // a KeyCode).
    using KeyHandler = std::function<void(const KeyEventData&)>;

    // `dialog` receives the grab.
    explicit KeyboardCapture(QWidget& dialog);
    ~KeyboardCapture() override;

    // Starting while running keeps the one grab and hands the keys to `handler` from now on;
    // stopping when stopped does nothing.
    void Start(KeyHandler handler);
    void Stop();
    bool Running() const { return running_; }
    // While a message or question stands over the dialog, the keyboard is the desktop's (and
    // the message box's); Resume takes it back if the grab was running.
    void Suspend();
    void Resume();
    // Whether the window system refused the grab of the shown dialog (some Wayland
    // compositors do): the dialog then sees only the keys that reach its window.
    bool GrabRefused() const { return running_ && tried_ && !grabbed_; }

signals:
    // The window system granted or refused the grab.
    void grabChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ForDialog(QObject* watched) const;
    void Grab();
    void Release();
    // Asks the window system for the grab once the dialog's window is shown and active.
    void TryGrab();
    void DropGrab();

    QWidget& dialog_;
    KeyHandler handler_;
    bool running_ = false;
    bool suspended_ = false;
    bool tried_ = false;
    bool grabbed_ = false;
};

// Holds the keyboard grab suspended for its lifetime (around a message box).
class GrabSuspension {
public:
    explicit GrabSuspension(KeyboardCapture& capture) : capture_(capture) { capture_.Suspend(); }
    ~GrabSuspension() { capture_.Resume(); }
    GrabSuspension(const GrabSuspension&) = delete;
    GrabSuspension& operator=(const GrabSuspension&) = delete;

private:
    KeyboardCapture& capture_;
};

} // namespace qelvar
