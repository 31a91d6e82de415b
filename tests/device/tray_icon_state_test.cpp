/*
 * Feeds sequences of mode and icon to a TrayIconState and checks what it hands over and shows at
 * the end. Mode 0 with an icon remembers and shows it, mode 1 shows the signalled icon, and mode 0
 * with icon 0 returns to the remembered one. Apply gives 0 when the shown icon stays the same.
 */
#include "device/main_window_messages.h"
#include "device/tray_icon_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace qelvar {
namespace {

struct Step {
    int mode;
    int icon;
    int handedOver; // icon given to the notification area, 0 for none
};

TEST(TrayIconState, ShowsTheSignalledIconAndReturnsToTheRememberedOne) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int shown;
    };
    const Case cases[] = {
        {"arrival, 0x1811, 0x1810",
         {{0, kIconConnected, kIconConnected}, {1, 0, kIconSignalled}, {0, 0, kIconConnected}},
         kIconConnected},
        {"0x1810 alone while connected changes nothing",
         {{0, kIconConnected, kIconConnected}, {0, 0, 0}},
         kIconConnected},
        {"0x1811, removal, then 0x1810",
         {{0, kIconConnected, kIconConnected},
          {1, 0, kIconSignalled},
          {0, kIconNoKeyboard, kIconNoKeyboard},
          {0, 0, 0}},
         kIconNoKeyboard},
        {"0x1811 twice, then 0x1810 without a keyboard ever",
         {{1, 0, kIconSignalled}, {1, 0, 0}, {0, 0, kIconNoKeyboard}},
         kIconNoKeyboard},
        {"unknown mode", {{7, kIconConnected, 0}}, kIconNoKeyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case: it begins with kIconNoKeyboard, as the unknown mode, which
        // changes nothing, shows.
        TrayIconState tray;
        for (const Step& s : c.steps)
            EXPECT_EQ(tray.Apply(s.mode, s.icon), s.handedOver);
        EXPECT_EQ(tray.Shown(), c.shown);
    }
}

} // namespace
} // namespace qelvar
