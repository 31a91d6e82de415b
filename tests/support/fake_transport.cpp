/*
 * Scripts a HID device in memory: a write is stored and handed to the responder, and its answer
 * joins the queue that Read takes from. Connections keep only an interrupt flag of their own; the
 * queue, presence flag, mutex and condition variable belong to the transport, which must therefore
 * outlive them. Inject, SetPresent and Interrupt change that state under the mutex and wake
 * waiting reads.
 */
#include "support/fake_transport.h"

#include "virtualkb/virtual_hid_transport.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace qelvar::test {

class FakeConnection final : public HidConnection {
public:
    explicit FakeConnection(FakeTransport& t) : t_(t) {}

    int Read(uint8_t* buf, size_t capacity, int timeoutMs) override {
        std::unique_lock<std::mutex> lock(t_.mutex_);
        // Evaluated under the lock before sleeping and after each wake-up, so a report queued
        // earlier is taken without a wait.
        auto woken = [&] { return !t_.queue_.empty() || !t_.present_ || interrupted_; };
        if (timeoutMs < 0)
            t_.arrived_.wait(lock, woken);
        else
            t_.arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
        // The order of these checks decides the result: an interrupt gives 0 even when reports are
        // queued, and an absent device gives -1 before its queue is looked at. The flag is not
        // reset, so later reads on this connection return 0 too.
        if (interrupted_)
            return 0;
        if (!t_.present_)
            return -1;
        if (t_.queue_.empty())
            return 0;
        auto r = t_.queue_.front();
        t_.queue_.pop_front();
        // The whole report has left the queue by now, so whatever exceeds the buffer is dropped:
        // 64 bytes read with a capacity of 16 return 16.
        size_t n = std::min(capacity, r.size());
        std::copy_n(r.begin(), n, buf);
        return int(n);
    }

    int Write(const uint8_t* data, size_t length, int) override {
        FakeTransport::Bytes bytes(data, data + length);
        FakeTransport::Responder responder;
        size_t index;
        {
            std::lock_guard<std::mutex> lock(t_.mutex_);
            // A refused write is neither stored nor shown to the responder, so it does not count
            // in WriteCount.
            if (t_.failWrites_ || !t_.present_)
                return -1;
            index = t_.written_.size();
            t_.written_.push_back(bytes);
            responder = t_.responder_;
        }
        // Runs after the lock is released because Inject takes the same mutex. The answer is
        // queued before Write returns, so a following Read finds it at once.
        if (responder) {
            if (auto answer = responder(bytes, index))
                t_.Inject(*answer);
        }
        return int(length);
    }

    void Interrupt() override {
        std::lock_guard<std::mutex> lock(t_.mutex_);
        interrupted_ = true;
        t_.arrived_.notify_all();
    }

    HidAttributes Attributes() override { return t_.attributes; }
    bool Alive() override {
        std::lock_guard<std::mutex> lock(t_.mutex_);
        return t_.present_;
    }
    std::vector<uint8_t> ReportDescriptor() override { return t_.descriptor; }

private:
    FakeTransport& t_;
    bool interrupted_ = false; // guarded by the transport's mutex
};

FakeTransport::FakeTransport() {
    info = {"fake/vid_0c45&pid_5004&mi_01", 0x0C45, 0x5004, 0xFF1C, 0x92, 1};
    const auto& d = VirtualHidTransport::VendorInterfaceDescriptor();
    descriptor.assign(d.begin(), d.end());
}

void FakeTransport::SetResponder(Responder r) {
    std::lock_guard<std::mutex> lock(mutex_);
    responder_ = std::move(r);
}

void FakeTransport::SetPresent(bool present) {
    std::lock_guard<std::mutex> lock(mutex_);
    present_ = present;
    // Going absent has to wake a read without time-out, which then returns -1. Reports still
    // queued stay there for when the device is back.
    arrived_.notify_all();
}

void FakeTransport::SetFailWrites(bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    failWrites_ = fail;
}

void FakeTransport::Inject(const Bytes& report) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(report);
    arrived_.notify_all();
}

FakeTransport::Bytes FakeTransport::Written(size_t i) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return i < written_.size() ? written_[i] : Bytes{};
}

size_t FakeTransport::WriteCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_.size();
}

bool FakeTransport::Enumerate(std::vector<HidInterfaceInfo>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    out.clear();
    // An absent device gives an empty list, not a failed enumeration.
    if (present_)
        out.push_back(info);
    return true;
}

std::unique_ptr<HidConnection> FakeTransport::Open(const std::string& path, bool, bool, bool,
                                                   bool* accessDenied) {
    // Cleared before the first return, so an open that fails here is not mistaken for denied
    // access.
    if (accessDenied)
        *accessDenied = false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!present_ || path != info.path)
        return nullptr;
    return std::make_unique<FakeConnection>(*this);
}

bool FakeTransport::Exists(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return present_ && path == info.path;
}

std::vector<uint8_t> LoadHexFixture(const std::string& name) {
    std::ifstream f(std::string(QELVAR_TEST_DATA_DIR) + "/hid/" + name);
    std::vector<uint8_t> bytes;
    std::string token;
    // Tokens are hex numbers separated by white space: "05 0C" gives 5 and 12. A file that cannot
    // be opened gives an empty vector, while a token that does not start as a number makes stoul
    // throw.
    while (f >> token)
        bytes.push_back(uint8_t(std::stoul(token, nullptr, 16)));
    return bytes;
}

} // namespace qelvar::test
