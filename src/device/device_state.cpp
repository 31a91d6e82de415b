#include "device/device_state.h"

#include <cstring>

namespace qelvar {

const KeyboardModel* FindKeyboardModel(uint16_t vendorId, uint16_t productId) {
    for (const KeyboardModel* m : {&kModel126, &kModel128})
        if (m->vendorId == vendorId && m->productId == productId)
            return m;
    return nullptr;
}

DeviceState& Device() {
    static DeviceState state;
    return state;
}

void ResetDeviceState() {
    DeviceState& d = Device();
    d.connected = 0;
    d.keyCount = 0;
    d.keyMapSize = 0;
    d.lastReportedState = 0;
    d.cachedActiveProfile = -1;
    d.macroCapacity = 0;
    d.startupFlag = 0;
    std::memset(d.defaultKeyMap, 0, sizeof d.defaultKeyMap);
}

} // namespace qelvar
