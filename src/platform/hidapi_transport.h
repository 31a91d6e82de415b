// The HID transport over hidapi (Debian's hidraw backend): hidapi lists the interfaces; the
// hidraw nodes are opened, read and written directly, so that writes wait with a time-out.
// Report descriptors and attributes come from sysfs, which hidapi 0.13 does not expose.
#pragma once

#include "platform/hid_transport.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace qelvar {

class HidapiTransport final : public HidTransport {
public:
    HidapiTransport();
    ~HidapiTransport() override;

    bool Enumerate(std::vector<HidInterfaceInfo>& out) override;
    std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite,
                                        bool exclusiveWrite, bool* accessDenied) override;
    bool Exists(const std::string& path) override;

private:
    std::mutex mutex_; // hidapi's enumeration keeps global state
    bool initialised_ = false;
};

// One input report from a node opened without blocking: waits at most timeoutMs (-1 without
// bound) in poll(), so that a waiting reader is never woken for nothing. A readable wakeFd
// (when >= 0) ends the wait at once. The byte count, 0 when nothing arrived in time or wakeFd
// was readable, -1 when the node failed.
int PollingRead(int fd, uint8_t* buf, size_t capacity, int timeoutMs, int wakeFd = -1);
// One output report: waits at most timeoutMs for the node to take it, or until wakeFd is
// readable. The byte count, 0 when the time ran out or wakeFd was readable, -1 when the node
// failed.
int PollingWrite(int fd, const uint8_t* data, size_t length, int timeoutMs, int wakeFd = -1);

// The sysfs folder of a hidraw node ("/dev/hidraw3" -> "/sys/class/hidraw/hidraw3/device"),
// empty for other paths.
std::string HidrawSysfsDevice(const std::string& path);

// Parses the HID_ID line of a sysfs uevent file ("HID_ID=0003:00000C45:00005004").
bool ParseHidUevent(const std::string& uevent, HidAttributes& out);

} // namespace qelvar
