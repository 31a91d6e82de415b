#include "device/device_state.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace qelvar {
namespace {

struct FactoryKeyMapStore {
    std::mutex mutex;
    FactoryKeyMap map;
};

FactoryKeyMapStore& Store() {
    static FactoryKeyMapStore store;
    return store;
}

} // namespace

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
    std::lock_guard<std::mutex> lock(Store().mutex);
    Store().map = FactoryKeyMap{};
}

void StoreFactoryKeyMap(const uint8_t* map, size_t size) {
    size = std::min(size, kMaxKeyMapSize);
    std::lock_guard<std::mutex> lock(Store().mutex);
    Store().map.bytes.fill(0);
    std::memcpy(Store().map.bytes.data(), map, size);
    Store().map.size = size;
}

FactoryKeyMap LastFactoryKeyMap() {
    std::lock_guard<std::mutex> lock(Store().mutex);
    return Store().map;
}

FactoryKeyMap ConnectedFactoryKeyMap() {
    FactoryKeyMap map = LastFactoryKeyMap();
    const int32_t size = Device().keyMapSize.load();
    if (size <= 0 || map.size != size_t(size))
        return FactoryKeyMap{};
    return map;
}

} // namespace qelvar
