// What the notification-area icon shows, as SetTrayIcon changes it: mode 0 with an icon shows
// that icon and remembers it as the connection icon; mode 0 with icon 0 shows the remembered
// connection icon again; mode 1 shows the signalled icon. The main window owns one of these;
// it is not thread-safe by itself.
#pragma once

#include "device/main_window_messages.h"

namespace qelvar {

class TrayIconState {
public:
    // Applies one SetTrayIcon call. Returns the icon to hand to the notification area, or 0
    // when the icon shown does not change (or the mode is unknown).
    int Apply(int mode, int icon);

    int Shown() const { return shown_; }
    int ConnectionIcon() const { return connection_; }

private:
    int shown_ = kIconNoKeyboard; // the icon the tray is created with
    int connection_ = kIconNoKeyboard;
};

} // namespace qelvar
