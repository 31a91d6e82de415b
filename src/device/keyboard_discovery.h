// Finding a supported keyboard among the HID interfaces: the path test, the test of an opened
// interface, and a one-shot search that leaves the command channel open on the keyboard.
#pragma once

#include "device/device_state.h"
#include "device/hid_device.h"

#include <string>

namespace qelvar {

constexpr uint16_t kCommandUsagePage = 0xFF1C;
constexpr uint16_t kCommandUsage = 0x92;
constexpr uint16_t kConsumerUsagePage = 0x0C;
constexpr uint16_t kConsumerUsage = 0x01;

// Whether a listed interface belongs to a supported keyboard: from the "vid_"/"pid_" markers
// of its path, or, for paths without markers (Linux hidraw nodes), from the ids that
// enumeration reported.
bool MatchPath(const HidInterfaceInfo& entry);

// The model of the keyboard whose command collection `device` has open, or null.
const KeyboardModel* MatchOpened(const CHidDevice& device);

// The same test for the consumer collection of a supported keyboard.
bool MatchOpenedConsumer(const CHidDevice& device);

enum class DiscoveryResult { Connected, NotFound, AccessDenied, EnumerationFailed };

struct DiscoveryOutcome {
    DiscoveryResult result = DiscoveryResult::NotFound;
    const KeyboardModel* model = nullptr;
    std::string path;       // the interface opened, or the one that could not be opened
    std::string deniedPath; // a supported keyboard's interface the user may not open
};

// Searches once for a supported keyboard and opens its command collection on CommandChannel,
// setting the connected flag, KeyCount and KeyMapSize. Sends nothing to the keyboard.
DiscoveryOutcome ConnectCommandChannel();

// The reads every arrival makes: the factory key map (StoreFactoryKeyMap), and the macro
// capacity and the active profile (the cache GetActiveProfile answers from) from the device
// state block. A read that fails keeps the previous value whole; a
// factory map of another model then does not count for this one (ConnectedFactoryKeyMap).
struct ArrivalReads {
    int defaultKeyMap = 0; // result of ReadDefaultKeyMap
    int stateBlock = 0;    // result of ReadDeviceStateBlock
};
ArrivalReads ReadArrivalFacts();

// Closes CommandChannel and clears the connected flag.
void DisconnectCommandChannel();

// The udev rule file that grants access to the keyboards, as installed.
constexpr const char* kUdevRuleName = "70-qelvar.rules";

// One line explaining that `path` belongs to a supported keyboard that the user may not open,
// and how to fix it.
std::string AccessDeniedMessage(const std::string& path);

} // namespace qelvar
