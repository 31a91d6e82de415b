#include "platform/hidapi_transport.h"

#include "platform/file_io.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelvar {
namespace {

constexpr uint64_t kUeventLimit = 16384;
constexpr uint64_t kDescriptorLimit = 4096; // the largest descriptor the kernel keeps

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline` for poll(): never negative.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<long long>(left.count(), 0));
}

std::string NarrowPath(const char* p) {
    return p ? std::string(p) : std::string();
}

std::vector<uint8_t> ReadSysfsFile(const std::string& path, uint64_t limit) {
    std::vector<uint8_t> data;
    if (ReadWholeFile(path, data, limit) != FileReadResult::kOk)
        data.clear();
    return data;
}

// The identity of a device node: a node made anew for a re-plugged device differs.
bool NodeIdentity(const std::string& path, dev_t& device, ino_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    device = st.st_rdev;
    inode = st.st_ino;
    return true;
}

// One open hidraw node. hidapi finds the nodes; the node itself is read and written here, on
// a descriptor of our own, so that a write can wait with a time-out (hidapi's write blocks for
// as long as the node does) and a waiting read sleeps in poll() until a report, an unplug or
// Interrupt, which makes the connection's wake-up descriptor readable for good.
class HidrawConnection final : public HidConnection {
public:
    HidrawConnection(int fd, int wakeFd, std::string path)
        : fd_(fd), wakeFd_(wakeFd), path_(std::move(path)) {
        known_ = NodeIdentity(path_, device_, inode_);
    }
    ~HidrawConnection() override {
        ::close(fd_);
        ::close(wakeFd_);
    }

    int Read(uint8_t* buf, size_t capacity, int timeoutMs) override {
        return PollingRead(fd_, buf, capacity, timeoutMs, wakeFd_);
    }

    int Write(const uint8_t* data, size_t length, int timeoutMs) override {
        // As hidapi writes it: report id first, 0 for an interface without numbered reports.
        return PollingWrite(fd_, data, length, timeoutMs, wakeFd_);
    }

    void Interrupt() override {
        // Never read back: every later wait on the connection ends at once too.
        const uint64_t one = 1;
        ssize_t n;
        do {
            n = ::write(wakeFd_, &one, sizeof one);
        } while (n < 0 && errno == EINTR);
    }

    HidAttributes Attributes() override {
        HidAttributes a;
        std::string sys = HidrawSysfsDevice(path_);
        if (!sys.empty()) {
            auto bytes = ReadSysfsFile(sys + "/uevent", kUeventLimit);
            ParseHidUevent(std::string(bytes.begin(), bytes.end()), a);
        }
        return a;
    }

    bool Alive() override {
        dev_t device = 0;
        ino_t inode = 0;
        if (!NodeIdentity(path_, device, inode))
            return false;
        return !known_ || (device == device_ && inode == inode_);
    }

    std::vector<uint8_t> ReportDescriptor() override {
        std::string sys = HidrawSysfsDevice(path_);
        if (sys.empty())
            return {};
        return ReadSysfsFile(sys + "/report_descriptor", kDescriptorLimit);
    }

private:
    int fd_;
    int wakeFd_;
    std::string path_;
    bool known_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace

int PollingRead(int fd, uint8_t* buf, size_t capacity, int timeoutMs, int wakeFd) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t count = wakeFd >= 0 ? 2 : 1;
    int ready;
    do {
        ready = ::poll(p, count, timeoutMs < 0 ? -1 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return -1;
    if (count == 2 && p[1].revents)
        return 0; // woken: the connection is being closed
    if (ready > 0 && (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
        return -1;
    if (ready == 0)
        return 0;
    ssize_t n = ::read(fd, buf, capacity);
    if (n < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return int(n);
}

int PollingWrite(int fd, const uint8_t* data, size_t length, int timeoutMs, int wakeFd) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const nfds_t count = wakeFd >= 0 ? 2 : 1;
    for (;;) {
        pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        int ready = ::poll(p, count, MsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return -1;
        if (count == 2 && p[1].revents)
            return 0; // woken: the connection is being closed
        if (ready > 0 && (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return -1;
        if (ready == 0)
            return 0; // the node did not take the report in time
        ssize_t n = ::write(fd, data, length);
        if (n >= 0)
            return int(n);
        if (errno != EAGAIN && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline)
            return 0;
    }
}

std::string HidrawSysfsDevice(const std::string& path) {
    const std::string prefix = "/dev/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return {};
    std::string node = path.substr(prefix.size());
    if (node.rfind("hidraw", 0) != 0 || node.find('/') != std::string::npos)
        return {};
    return "/sys/class/hidraw/" + node + "/device";
}

bool ParseHidUevent(const std::string& uevent, HidAttributes& out) {
    std::istringstream lines(uevent);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("HID_ID=", 0) != 0)
            continue;
        unsigned bus = 0, vendor = 0, product = 0;
        if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vendor, &product) != 3)
            return false;
        out.vendorId = uint16_t(vendor);
        out.productId = uint16_t(product);
        return true;
    }
    return false;
}

HidapiTransport::HidapiTransport() = default;

HidapiTransport::~HidapiTransport() {
    if (initialised_)
        hid_exit();
}

bool HidapiTransport::Enumerate(std::vector<HidInterfaceInfo>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    out.clear();
    if (!initialised_) {
        if (hid_init() != 0)
            return false;
        initialised_ = true;
    }
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        HidInterfaceInfo info;
        info.path = NarrowPath(d->path);
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.usagePage = d->usage_page;
        info.usage = d->usage;
        info.interfaceNumber = d->interface_number;
        out.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return true;
}

std::unique_ptr<HidConnection> HidapiTransport::Open(const std::string& path, bool wantRead,
                                                     bool wantWrite, bool exclusiveWrite,
                                                     bool* accessDenied) {
    (void)wantRead;
    (void)wantWrite;
    (void)exclusiveWrite; // hidraw has no share modes; hidapi always opens read and write
    if (accessDenied)
        *accessDenied = false;
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (accessDenied && (errno == EACCES || errno == EPERM))
            *accessDenied = true;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<HidrawConnection>(fd, wakeFd, path);
}

bool HidapiTransport::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace qelvar
