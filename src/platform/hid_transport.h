// The operating system's view of HID interfaces: listing, opening, and moving single reports.
// Everything above this layer (CHidDevice and up) depends only on these two interfaces, which
// the hidapi backend and the virtual keyboard implement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qelvar {

// One top-level collection of one HID interface, as enumeration lists it. Several entries may
// share a path when an interface carries several top-level collections (Linux hidraw opens
// whole interfaces); they then differ in usage page and usage.
struct HidInterfaceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0; // of the top-level collection
    uint16_t usage = 0;
    int interfaceNumber = -1; // USB interface number, -1 when unknown
};

struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

// One open HID interface. Not thread-safe: CHidDevice serialises every call on one object and
// destroys it only when no call is running.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    // Waits at most timeoutMs for one input report (-1: until a report, a failure or
    // Interrupt) and copies it into buf, report id first when the interface numbers its
    // reports. The wait costs nothing: no wake-up until something happens. Returns the byte
    // count, 0 when nothing arrived in time or the connection was interrupted, -1 when the
    // interface failed (for example it was unplugged).
    virtual int Read(uint8_t* buf, size_t capacity, int timeoutMs) = 0;

    // Sends one output report as hidapi expects it: first byte the report id, or 0 for an
    // interface without numbered reports. Waits at most timeoutMs (>= 0) for the interface to
    // take it. Returns the bytes written, 0 when the time ran out or the connection was
    // interrupted, -1 when the interface failed.
    virtual int Write(const uint8_t* data, size_t length, int timeoutMs) = 0;

    // Ends every Read and Write waiting on this connection, now or later: they return 0 at
    // once. Safe from any thread while another reads or writes; the connection is meant to be
    // closed afterwards, once they have returned.
    virtual void Interrupt() = 0;

    virtual HidAttributes Attributes() = 0;

    // Whether the interface opened is still the one plugged in: false once it went away, even
    // if a new one appeared at the same path since. May be called while another thread reads
    // or writes.
    virtual bool Alive() { return true; }

    // The interface's report descriptor; empty when the system cannot give it.
    virtual std::vector<uint8_t> ReportDescriptor() = 0;
};

class HidTransport {
public:
    virtual ~HidTransport() = default;

    // Lists every HID top-level collection present. False when the system enumeration fails.
    virtual bool Enumerate(std::vector<HidInterfaceInfo>& out) = 0;

    // Opens the interface at path. Null on failure; *accessDenied (when given) tells whether
    // the failure was a lack of access rights.
    virtual std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead,
                                                bool wantWrite, bool exclusiveWrite,
                                                bool* accessDenied = nullptr) = 0;

    // Whether the interface at path is still present; cheap enough to call every 100 ms.
    virtual bool Exists(const std::string& path) = 0;
};

// The process-wide transport used by every CHidDevice. Defaults to the hidapi backend; tests,
// benchmarks and the demo mode install the virtual keyboard's transport instead. The caller
// keeps ownership and must keep the object alive while devices use it.
HidTransport& ActiveHidTransport();
void SetHidTransport(HidTransport* transport); // null restores the hidapi backend

} // namespace qelvar
