#include "device/keyboard_events.h"

namespace qelvar {

uint16_t EventCodeOf(const std::vector<HidUsageItem>& inputItems, const uint8_t* report,
                     size_t length) {
    if (inputItems.empty() || !report || length == 0)
        return EVENT_NONE;
    const HidUsageItem& first = inputItems.front();
    if (!first.isButtonList || first.usageList.empty())
        return EVENT_NONE;
    // An item of a numbered report keeps its last usages when a report of another number
    // arrives; only a report of its own number gives an event.
    if (first.reportId != 0 && first.reportId != report[0])
        return EVENT_NONE;
    return first.usageList.front();
}

const char* KeyboardEventMeaning(uint16_t code) {
    switch (code) {
    case EVENT_NONE:
        return "key released";
    case EVENT_LIGHTING_CHANGED:
        return "lighting changed on the keyboard";
    case EVENT_PROFILE_CHANGED:
        return "profile changed on the keyboard";
    case EVENT_ICON_CONNECTION:
        return "tray icon back to the connection icon";
    case EVENT_ICON_SIGNALLED:
        return "tray icon to the signalled icon";
    default:
        break;
    }
    if (code >= EVENT_ACCEPTED_FIRST && code <= EVENT_ACCEPTED_LAST)
        return "keyboard event, no action";
    return "unknown event, ignored";
}

} // namespace qelvar
