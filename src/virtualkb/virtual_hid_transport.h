// A HID transport whose devices are virtual keyboards. Each keyboard shows the interfaces a
// real one has: an ordinary boot keyboard (interface 0) and an interface carrying the consumer
// collection (report id 3) and the vendor command collection (report id 4). As with hidraw,
// every open connection of an interface receives every input report of that interface.
#pragma once

#include "platform/hid_transport.h"
#include "virtualkb/virtual_keyboard.h"

#include <memory>
#include <mutex>
#include <vector>

namespace qelvar {

class VirtualConnection;

class VirtualHidTransport final : public HidTransport {
public:
    VirtualHidTransport();
    ~VirtualHidTransport() override;

    // Adds a keyboard (any vendor and product id); enumeration lists keyboards in this order.
    std::shared_ptr<VirtualKeyboard> AddKeyboard(VirtualKeyboardConfig config = {});
    std::shared_ptr<VirtualKeyboard> Keyboard(size_t index) const;
    void SetEnumerationFails(bool fail);
    // Interfaces whose open fails as if the user lacked access rights.
    void SetAccessDenied(bool denied);

    bool Enumerate(std::vector<HidInterfaceInfo>& out) override;
    std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite,
                                        bool exclusiveWrite, bool* accessDenied) override;
    bool Exists(const std::string& path) override;

    // The report descriptors of the two interfaces.
    static const std::vector<uint8_t>& KeyboardInterfaceDescriptor();
    static const std::vector<uint8_t>& VendorInterfaceDescriptor();

private:
    friend class VirtualConnection;
    struct Entry {
        std::shared_ptr<VirtualKeyboard> keyboard;
        std::vector<VirtualConnection*> connections;
    };
    bool ParsePath(const std::string& path, size_t& index, int& interface) const;
    void Deliver(size_t index, const uint8_t* report, size_t length);
    void WakeConnections(size_t index);
    void Detach(size_t index, VirtualConnection* connection);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    bool enumerationFails_ = false;
    bool accessDenied_ = false;
};

// The path of interface `interface` of the index-th virtual keyboard.
std::string VirtualKeyboardPath(size_t index, const VirtualKeyboardConfig& config, int interface);

} // namespace qelvar
