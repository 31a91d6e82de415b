// Device facts shared by every thread: written by the presence watcher at each arrival and
// removal, read by the command protocol and the configuration model. Each scalar is one
// aligned 32-bit atomic; the factory key map is copied in and out under a lock of its own,
// since a re-plug may bring a new one while another thread encodes with the old.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qelvar {

struct KeyboardModel {
    uint16_t vendorId;
    uint16_t productId;
    uint32_t keyCount;
    uint32_t keyMapSize;
    const char* name;
};

constexpr KeyboardModel kModel126{0x0C45, 0x5004, 126, 378, "126-key"};
constexpr KeyboardModel kModel128{0x320F, 0x5000, 128, 512, "128-key"};
constexpr size_t kMaxKeyMapSize = 512;
constexpr size_t kDeviceStateBlockSize = 44;
constexpr size_t kStateBlockActiveProfileByte = 10;
constexpr size_t kStateBlockMacroCapacityByte = 11;
constexpr uint32_t kMacroCapacityUnit = 128;

// The supported model with these ids, or null.
const KeyboardModel* FindKeyboardModel(uint16_t vendorId, uint16_t productId);

struct DeviceState {
    std::atomic<int32_t> connected{0};
    std::atomic<int32_t> keyCount{0};
    std::atomic<int32_t> keyMapSize{0};
    std::atomic<int32_t> lastReportedState{0};
    std::atomic<int32_t> cachedActiveProfile{-1};
    std::atomic<int32_t> macroCapacity{0};
    std::atomic<int32_t> startupFlag{0};
};

DeviceState& Device();

// The keyboard's factory key map (`DefaultKeyMap`), the reference of every key-map encoding
// and decoding.
struct FactoryKeyMap {
    std::array<uint8_t, kMaxKeyMapSize> bytes{};
    size_t size = 0; // the key-map size of the model it was read from; 0 when none was read

    const uint8_t* data() const { return bytes.data(); }
};

// Keeps the factory key map just read from a keyboard with key maps of `size` bytes.
void StoreFactoryKeyMap(const uint8_t* map, size_t size);
// The factory key map last read, whatever the model.
FactoryKeyMap LastFactoryKeyMap();
// The factory key map of the connected model: empty (size 0) while none has been read for it,
// so that a map of the other model never counts.
FactoryKeyMap ConnectedFactoryKeyMap();

// Back to the state of a fresh process (tests and the demo mode's re-plug use it).
void ResetDeviceState();

} // namespace qelvar
