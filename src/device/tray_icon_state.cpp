/*
 * Works out which icon a tray request leads to, keeping the shown and the remembered icon apart so
 * that signalling can be undone.
 */
#include "device/tray_icon_state.h"

namespace qelvar {

int TrayIconState::Apply(int mode, int icon) {
    int wanted = 0;
    if (mode == kTrayModeConnection) {
        if (icon != 0)
            connection_ = icon;
        wanted = connection_;
    } else if (mode == kTrayModeSignalled) {
        // connection_ stays untouched: after (0, 141) and (1, 0) have shown 141 and 142, (0, 0)
        // returns 141 again.
        wanted = kIconSignalled;
    } else {
        return 0;
    }
    if (wanted == shown_)
        return 0;
    shown_ = wanted;
    return wanted;
}

} // namespace qelvar
