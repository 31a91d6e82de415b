// A HID transport with one scripted interface, for tests that need exact control over what a
// device answers: every write is recorded, and a responder decides what, if anything, comes
// back. The interface is a supported keyboard's command collection unless told otherwise.
#pragma once

#include "platform/hid_transport.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace qelvar::test {

class FakeTransport final : public HidTransport {
public:
    using Bytes = std::vector<uint8_t>;
    // Called with each written report and how many reports were written before it; returns
    // the input report to queue, or nothing.
    using Responder = std::function<std::optional<Bytes>(const Bytes& written, size_t index)>;

    FakeTransport();

    HidInterfaceInfo info; // what enumeration lists (one entry)
    HidAttributes attributes{0x0C45, 0x5004, 1};
    Bytes descriptor; // what the interface's descriptor is
    void SetResponder(Responder r);
    void SetPresent(bool present); // an absent device fails every read and write
    void SetFailWrites(bool fail);
    // Queues an input report as if the device had sent it.
    void Inject(const Bytes& report);
    Bytes Written(size_t i) const;
    size_t WriteCount() const;

    bool Enumerate(std::vector<HidInterfaceInfo>& out) override;
    std::unique_ptr<HidConnection> Open(const std::string& path, bool wantRead, bool wantWrite,
                                        bool exclusiveWrite, bool* accessDenied) override;
    bool Exists(const std::string& path) override;

private:
    friend class FakeConnection;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Bytes> queue_;
    std::vector<Bytes> written_;
    Responder responder_;
    bool present_ = true;
    bool failWrites_ = false;
};

// The bytes of a descriptor fixture file of tests/data/hid.
std::vector<uint8_t> LoadHexFixture(const std::string& name);

} // namespace qelvar::test
