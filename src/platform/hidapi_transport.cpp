#include "platform/hidapi_transport.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qelvar {
namespace {

std::string NarrowPath(const char* p) {
    return p ? std::string(p) : std::string();
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data;
    if (!in)
        return data;
    char buf[4096];
    while (in && data.size() < limit) {
        in.read(buf, sizeof buf);
        data.insert(data.end(), buf, buf + in.gcount());
    }
    if (data.size() > limit)
        data.resize(limit);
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

class HidapiConnection final : public HidConnection {
public:
    HidapiConnection(hid_device* dev, std::string path) : dev_(dev), path_(std::move(path)) {
        known_ = NodeIdentity(path_, device_, inode_);
    }
    ~HidapiConnection() override { hid_close(dev_); }

    int Read(uint8_t* buf, size_t capacity, int timeoutMs) override {
        int n = hid_read_timeout(dev_, buf, capacity, timeoutMs);
        return n < 0 ? -1 : n;
    }

    int Write(const uint8_t* data, size_t length) override {
        int n = hid_write(dev_, data, length);
        return n < 0 ? -1 : n;
    }

    HidAttributes Attributes() override {
        HidAttributes a;
        std::string sys = HidrawSysfsDevice(path_);
        if (!sys.empty()) {
            auto bytes = ReadWholeFile(sys + "/uevent", 16384);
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
        return ReadWholeFile(sys + "/report_descriptor", 4096);
    }

private:
    hid_device* dev_;
    std::string path_;
    bool known_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace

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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_) {
            if (hid_init() != 0)
                return nullptr;
            initialised_ = true;
        }
    }
    hid_device* dev = hid_open_path(path.c_str());
    if (!dev) {
        if (accessDenied && ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
            *accessDenied = true;
        return nullptr;
    }
    return std::make_unique<HidapiConnection>(dev, path);
}

bool HidapiTransport::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace qelvar
