/*
 * Plays a HID bus with simulated keyboards whose interfaces are listed, opened by path, read and
 * written. A command written to the vendor interface goes to the keyboard, and its answer passes
 * through Deliver into the queue of each vendor connection of that keyboard; events the keyboard
 * raises take the same route. A queued report carries the time from which Read may return it. The
 * transport's lock guards the keyboards and connection lists, a connection's own lock its queue;
 * where both are needed the transport's is taken first. Connections must be gone before the
 * transport, because their destructors call it.
 */
#include "virtualkb/virtual_hid_transport.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

namespace qelvar {
namespace {

constexpr int kKeyboardInterface = 0;
constexpr int kVendorInterface = 1;
constexpr size_t kQueueLimit = 64; // reports an unread connection keeps, as hidraw does
// A stalled write polls at this interval because nothing signals the end of a stall to it.
constexpr int kStallPollMs = 2;

using Clock = std::chrono::steady_clock;

} // namespace

// Vendor id 0x1234 and product id 0xabcd at index 0 give virtual:0/vid_1234&pid_abcd&mi_01 for the
// vendor interface. The index keeps two keyboards of one model apart.
std::string VirtualKeyboardPath(size_t index, const VirtualKeyboardConfig& config, int interface) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "virtual:%zu/vid_%04x&pid_%04x&mi_%02x", index, config.vendorId,
                  config.productId, interface);
    return buf;
}

const std::vector<uint8_t>& VirtualHidTransport::KeyboardInterfaceDescriptor() {
    // A boot keyboard: modifiers, a reserved byte, six key codes; five LEDs.
    static const std::vector<uint8_t> d = {
        0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15,
        0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08,
        0x81, 0x01, 0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91,
        0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00,
        0x26, 0xFF, 0x00, 0x05, 0x07, 0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00, 0xC0};
    return d;
}

const std::vector<uint8_t>& VirtualHidTransport::VendorInterfaceDescriptor() {
    static const std::vector<uint8_t> d = {
        // Consumer control, report 3: one 16-bit array element carrying the event code.
        0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x1F, 0x19, 0x00,
        0x2A, 0xFF, 0x1F, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0,
        // Vendor commands, report 4: 63 bytes each way.
        0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
        0x08, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x09, 0x02, 0x91, 0x02, 0xC0};
    return d;
}

// One open handle to an interface. It shares ownership of the keyboard, while the transport keeps
// only a raw pointer to the handle. Reports may be pushed from one thread while another waits in
// Read, so mutex_ guards queue_ and interrupted_.
class VirtualConnection final : public HidConnection {
public:
    VirtualConnection(VirtualHidTransport& transport, size_t index, int interface,
                      std::shared_ptr<VirtualKeyboard> keyboard)
        : transport_(transport), index_(index), interface_(interface),
          keyboard_(std::move(keyboard)), generation_(keyboard_->Generation()) {}

    // Detach takes the transport's lock, under which reports and wake-ups are handed out, so none
    // can still be using this object once it returns.
    ~VirtualConnection() override { transport_.Detach(index_, this); }

    // Being plugged in is not enough: the keyboard must also be in the generation noted at
    // opening, else the handle stays dead.
    bool Alive() override { return keyboard_->Plugged() && keyboard_->Generation() == generation_; }

    // Sleeps on the condition variable until a report is due, the keyboard is unplugged (the
    // transport wakes every connection then), the connection is interrupted or the time ends.
    int Read(uint8_t* buf, size_t capacity, int timeoutMs) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // A negative time-out waits without limit. The result is the number of bytes copied, 0
        // when the time ran out or the connection was interrupted, and -1 when the keyboard is
        // gone.
        const bool bounded = timeoutMs >= 0;
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            // Both checks come before the queue, so reports still waiting are not handed out after
            // an interruption or an unplugging.
            if (interrupted_)
                return 0;
            if (!Alive())
                return -1;
            auto now = Clock::now();
            // Only the front is examined, which keeps arrival order even if a later report is due
            // sooner.
            if (!queue_.empty() && queue_.front().readyAt <= now) {
                auto& r = queue_.front().report;
                // What does not fit is lost with the report: 64 bytes read into a buffer of 16
                // return 16, and the other 48 are not kept for the next read.
                size_t n = std::min(capacity, r.size());
                std::memcpy(buf, r.data(), n);
                queue_.pop_front();
                return int(n);
            }
            // Tested after the queue, so a time-out of 0 still returns a report that is already
            // due.
            if (bounded && now >= deadline)
                return 0;
            // A report still on its way limits the sleep too. With 20 ms left and a report due in
            // 5, the wait ends after 5 and the loop looks again; an early wake-up only costs
            // another round.
            if (!queue_.empty())
                arrived_.wait_until(lock, bounded ? std::min(deadline, queue_.front().readyAt)
                                                  : queue_.front().readyAt);
            else if (bounded)
                arrived_.wait_until(lock, deadline);
            else
                arrived_.wait(lock);
        }
    }

    // Gives -1 for a dead handle, an empty report or a refused write, 0 for a stall that did not
    // end, else the full length. The connection's lock is not held during the sleeps, so a reader
    // on another thread carries on.
    int Write(const uint8_t* data, size_t length, int timeoutMs) override {
        if (!Alive() || length == 0)
            return -1;
        if (interface_ == kVendorInterface && keyboard_->StallWrites()) {
            // The interface does not take the report: the writer waits out its time-out.
            const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
            while (keyboard_->StallWrites() && Clock::now() < deadline && !Interrupted())
                std::this_thread::sleep_for(std::chrono::milliseconds(kStallPollMs));
            // A stall that ended in time lets the write go on as usual.
            if (keyboard_->StallWrites() || Interrupted())
                return 0;
        }
        // Asked only after the stall, so a write that timed out never gets this far.
        if (interface_ == kVendorInterface && !keyboard_->TakeWrite())
            return -1;
        // The request's latency is slept here and the answer's is added in Deliver: at 5 ms each,
        // an answer can be read about 10 ms after the write began.
        auto latency = keyboard_->Latency();
        if (latency.count() > 0)
            std::this_thread::sleep_for(latency); // the request on the bus
        if (interface_ != kVendorInterface)
            return int(length); // LED reports of the boot keyboard: accepted, no answer
        auto answer = keyboard_->HandleCommand(data, length);
        if (answer) // every connection of the interface sees the answer after its bus time
            transport_.Deliver(index_, answer->data(), answer->size());
        return int(length);
    }

    HidAttributes Attributes() override {
        const auto& c = keyboard_->Config();
        return {c.vendorId, c.productId, 0x0107};
    }

    std::vector<uint8_t> ReportDescriptor() override {
        return interface_ == kVendorInterface ? VirtualHidTransport::VendorInterfaceDescriptor()
                                              : VirtualHidTransport::KeyboardInterfaceDescriptor();
    }

    void Interrupt() override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nothing clears the flag again, so later reads return 0 as well.
        interrupted_ = true;
        arrived_.notify_all();
    }

    // The keyboard was unplugged or plugged in: a waiting read looks again.
    void Wake() {
        // With the lock held, the wake-up cannot fall between a reader's check and the start of
        // its wait, where it would be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        arrived_.notify_all();
    }

    void Push(const uint8_t* report, size_t length, Clock::time_point readyAt) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The oldest report gives way: with 64 waiting, a new one pushes out the first and 64
        // remain.
        if (queue_.size() >= kQueueLimit)
            queue_.pop_front();
        queue_.push_back({std::vector<uint8_t>(report, report + length), readyAt});
        arrived_.notify_all();
    }

    int Interface() const { return interface_; }

private:
    // Takes the lock itself, so it must not be called with mutex_ held; Read tests the flag
    // directly.
    bool Interrupted() {
        std::lock_guard<std::mutex> lock(mutex_);
        return interrupted_;
    }

    struct Pending {
        std::vector<uint8_t> report;
        Clock::time_point readyAt;
    };
    VirtualHidTransport& transport_;
    size_t index_;
    int interface_;
    std::shared_ptr<VirtualKeyboard> keyboard_;
    uint64_t generation_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Pending> queue_;
    bool interrupted_ = false;
};

VirtualHidTransport::VirtualHidTransport() = default;

// Keyboards can outlive the transport through the shared pointers handed out, and their sinks
// capture this object, so the sinks are cleared.
VirtualHidTransport::~VirtualHidTransport() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : entries_) {
        e.keyboard->SetEventSink(nullptr);
        e.keyboard->SetPlugSink(nullptr);
    }
}

std::shared_ptr<VirtualKeyboard> VirtualHidTransport::AddKeyboard(VirtualKeyboardConfig config) {
    auto keyboard = std::make_shared<VirtualKeyboard>(config);
    std::lock_guard<std::mutex> lock(mutex_);
    // The index is captured by both sinks and is part of the path, so entries must keep their
    // places.
    size_t index = entries_.size();
    entries_.push_back({keyboard, {}});
    keyboard->SetEventSink(
        [this, index](const uint8_t* report, size_t length) { Deliver(index, report, length); });
    keyboard->SetPlugSink([this, index] { WakeConnections(index); });
    return keyboard;
}

std::shared_ptr<VirtualKeyboard> VirtualHidTransport::Keyboard(size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < entries_.size() ? entries_[index].keyboard : nullptr;
}

void VirtualHidTransport::SetEnumerationFails(bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    enumerationFails_ = fail;
}

// Affects only later calls of Open; connections already made go on working.
void VirtualHidTransport::SetAccessDenied(bool denied) {
    std::lock_guard<std::mutex> lock(mutex_);
    accessDenied_ = denied;
}

bool VirtualHidTransport::Enumerate(std::vector<HidInterfaceInfo>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared before the failure check, so a failed call leaves no old entries behind.
    out.clear();
    if (enumerationFails_)
        return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& kb = *entries_[i].keyboard;
        // An unplugged keyboard is left out but keeps its index, so the paths of the others do not
        // shift.
        if (!kb.Plugged())
            continue;
        const auto& c = kb.Config();
        out.push_back({VirtualKeyboardPath(i, c, kKeyboardInterface), c.vendorId, c.productId, 0x01,
                       0x06, kKeyboardInterface});
        std::string vendorPath = VirtualKeyboardPath(i, c, kVendorInterface);
        // The vendor interface is listed twice under one path, once for each of the two
        // collections in its descriptor.
        out.push_back({vendorPath, c.vendorId, c.productId, 0x0C, 0x01, kVendorInterface});
        out.push_back({vendorPath, c.vendorId, c.productId, 0xFF1C, 0x92, kVendorInterface});
    }
    return true;
}

// Compares against the paths the keyboards would be given instead of taking the text apart, so
// anything but an exact match fails and leaves the outputs alone. The caller must hold mutex_.
bool VirtualHidTransport::ParsePath(const std::string& path, size_t& index, int& interface) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& c = entries_[i].keyboard->Config();
        for (int itf : {kKeyboardInterface, kVendorInterface}) {
            if (path == VirtualKeyboardPath(i, c, itf)) {
                index = i;
                interface = itf;
                return true;
            }
        }
    }
    return false;
}

std::unique_ptr<HidConnection> VirtualHidTransport::Open(const std::string& path, bool wantRead,
                                                         bool wantWrite, bool exclusiveWrite,
                                                         bool* accessDenied) {
    (void)wantRead;
    (void)wantWrite;
    (void)exclusiveWrite;
    if (accessDenied)
        *accessDenied = false;
    std::lock_guard<std::mutex> lock(mutex_);
    size_t index = 0;
    int interface = 0;
    if (!ParsePath(path, index, interface) || !entries_[index].keyboard->Plugged())
        return nullptr;
    // Denial is reported only for a path that exists and is plugged in; an unknown path gives null
    // with the flag false.
    if (accessDenied_) {
        if (accessDenied)
            *accessDenied = true;
        return nullptr;
    }
    auto connection =
        std::make_unique<VirtualConnection>(*this, index, interface, entries_[index].keyboard);
    // The caller owns the connection; this raw pointer is removed by its destructor.
    entries_[index].connections.push_back(connection.get());
    return connection;
}

bool VirtualHidTransport::Exists(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t index = 0;
    int interface = 0;
    return ParsePath(path, index, interface) && entries_[index].keyboard->Plugged();
}

// Locks the transport, so it must be called without that lock held. Connections to the keyboard
// interface receive nothing.
void VirtualHidTransport::Deliver(size_t index, const uint8_t* report, size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= entries_.size())
        return;
    // Computed once, so every connection may read the report from the same moment.
    auto readyAt = Clock::now() + entries_[index].keyboard->Latency();
    for (VirtualConnection* c : entries_[index].connections)
        if (c->Interface() == kVendorInterface)
            c->Push(report, length, readyAt);
}

void VirtualHidTransport::WakeConnections(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= entries_.size())
        return;
    for (VirtualConnection* c : entries_[index].connections)
        c->Wake();
}

void VirtualHidTransport::Detach(size_t index, VirtualConnection* connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= entries_.size())
        return;
    auto& list = entries_[index].connections;
    list.erase(std::remove(list.begin(), list.end(), connection), list.end());
}

} // namespace qelvar
