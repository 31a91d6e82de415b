/*
 * Narrows the listed HID interfaces down to the command collection of a supported keyboard and
 * leaves the shared CommandChannel open on it. The path test comes first because it needs no open
 * handle; the usage test does need one, so each candidate is opened, tested and closed again if it
 * is another collection. ReadArrivalFacts then talks to the keyboard and relies on the key map
 * size that a connection has stored in the shared device state.
 */
#include "device/keyboard_discovery.h"

#include "device/command_protocol.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace qelvar {

bool MatchPath(const HidInterfaceInfo& entry) {
    uint32_t vendor = 0, product = 0;
    if (HexNumberAfter(entry.path, "vid_") != 0 || HexNumberAfter(entry.path, "pid_") != 0) {
        // Only the low 16 bits count as an id: a parsed 0x1ABCD becomes 0xABCD. One nonzero marker
        // is enough to take both ids from the path, so a zero from the other is not replaced by
        // the reported id.
        vendor = HexNumberAfter(entry.path, "vid_") & 0xFFFF;
        product = HexNumberAfter(entry.path, "pid_") & 0xFFFF;
    } else {
        vendor = entry.vendorId;
        product = entry.productId;
    }
    if (vendor == kModel126.vendorId)
        return product == kModel126.productId;
    return vendor == kModel128.vendorId && product == kModel128.productId;
}

const KeyboardModel* MatchOpened(const CHidDevice& device) {
    const auto& a = device.Attributes();
    const auto& c = device.Capabilities();
    const KeyboardModel* model = FindKeyboardModel(a.vendorId, a.productId);
    // Several interfaces can carry the same ids, so the usage pair has to tell the command
    // collection from the others.
    if (!model || c.usagePage != kCommandUsagePage || c.usage != kCommandUsage)
        return nullptr;
    return model;
}

bool MatchOpenedConsumer(const CHidDevice& device) {
    const auto& a = device.Attributes();
    const auto& c = device.Capabilities();
    return FindKeyboardModel(a.vendorId, a.productId) && c.usagePage == kConsumerUsagePage &&
           c.usage == kConsumerUsage;
}

DiscoveryOutcome ConnectCommandChannel() {
    DiscoveryOutcome outcome;
    CHidDevice& channel = CommandChannel();
    if (!channel.Enumerate()) {
        outcome.result = DiscoveryResult::EnumerationFailed;
        return outcome;
    }
    while (const HidInterfaceInfo* entry = channel.NextPath()) {
        if (!MatchPath(*entry))
            continue;
        if (!channel.Open(*entry, true, true, true, false)) {
            // The first refusal is remembered and the search goes on, since a later interface may
            // still open.
            if (channel.LastOpenAccessDenied() && outcome.deniedPath.empty())
                outcome.deniedPath = entry->path;
            continue;
        }
        if (const KeyboardModel* model = MatchOpened(channel)) {
            DeviceState& d = Device();
            d.keyCount = int32_t(model->keyCount);
            d.keyMapSize = int32_t(model->keyMapSize);
            // Raised after the two sizes, so that whoever sees the flag finds them already set for
            // this model.
            d.connected = 1;
            outcome.result = DiscoveryResult::Connected;
            outcome.model = model;
            outcome.path = entry->path;
            break;
        }
        channel.Close();
    }
    channel.FreePathList();
    // A refusal decides the result only when nothing was connected; path then stays empty and
    // deniedPath names the interface.
    if (outcome.result != DiscoveryResult::Connected && !outcome.deniedPath.empty())
        outcome.result = DiscoveryResult::AccessDenied;
    return outcome;
}

ArrivalReads ReadArrivalFacts() {
    DeviceState& d = Device();
    ArrivalReads result;
    // Read into scratch buffers, so that a failed read keeps the previous values whole.
    uint8_t map[kMaxKeyMapSize];
    result.defaultKeyMap = ReadDefaultKeyMap(map);
    // The size is clamped at zero because a negative one would turn huge in the cast: -1 would
    // become the largest size_t.
    if (result.defaultKeyMap == RESULT_OK)
        StoreFactoryKeyMap(map, size_t(std::max(d.keyMapSize.load(), 0)));
    uint8_t block[kDeviceStateBlockSize];
    result.stateBlock = ReadDeviceStateBlock(block);
    if (result.stateBlock == RESULT_OK) {
        d.macroCapacity = int32_t(block[kStateBlockMacroCapacityByte] * kMacroCapacityUnit);
        // The active profile is known now: asking for it right after needs no second read.
        d.cachedActiveProfile = int32_t(block[kStateBlockActiveProfileByte]);
    }
    return result;
}

void DisconnectCommandChannel() {
    Device().connected = 0;
    CommandChannel().Close();
}

std::string AccessDeniedMessage(const std::string& path) {
    return "A supported keyboard is plugged in, but " + path +
           " cannot be opened for lack of access rights. Install the udev rule " + kUdevRuleName +
           " (sudo cp resources/udev/" + kUdevRuleName +
           " /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger), "
           "then unplug and re-plug the keyboard.";
}

} // namespace qelvar
