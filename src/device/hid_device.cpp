#include "device/hid_device.h"

#include "platform/ascii.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace qelvar {
namespace {

constexpr size_t kMaxPathLength = 259;
constexpr size_t kDefaultReportLength = 64;
// A write "without time-out" still ends: no report takes longer to leave.
constexpr int kMaxWriteWaitMs = 60000;

using Clock = std::chrono::steady_clock;

struct ActiveFlag {
    std::atomic<bool>& flag;
    explicit ActiveFlag(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~ActiveFlag() { flag = false; }
};

} // namespace

uint32_t HexNumberAfter(const std::string& path, const char* marker) {
    const std::string lower = AsciiLower(path);
    size_t at = lower.find(marker);
    if (at == std::string::npos)
        return 0;
    uint32_t value = 0;
    for (size_t i = at + std::strlen(marker); i < lower.size() && std::isxdigit(uint8_t(lower[i]));
         ++i) {
        char c = lower[i];
        value = value * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

CHidDevice::CHidDevice() = default;

CHidDevice::~CHidDevice() {
    Close();
    FreePathList();
}

bool CHidDevice::Enumerate() {
    cursor_ = 0;
    paths_.clear();
    if (!ActiveHidTransport().Enumerate(paths_)) {
        paths_.clear();
        return false;
    }
    return true;
}

const HidInterfaceInfo* CHidDevice::FirstPath() {
    if (paths_.empty()) {
        cursor_ = 0;
        return nullptr;
    }
    cursor_ = 1;
    return &paths_[0];
}

const HidInterfaceInfo* CHidDevice::NextPath() {
    if (cursor_ >= paths_.size())
        return nullptr;
    return &paths_[cursor_++];
}

void CHidDevice::FreePathList() {
    paths_.clear();
    paths_.shrink_to_fit();
    cursor_ = 0;
}

bool CHidDevice::Open(const HidInterfaceInfo& entry, bool wantRead, bool wantWrite, bool overlapped,
                      bool exclusiveWrite) {
    wantRead_ = wantRead;
    wantWrite_ = wantWrite;
    overlapped_ = overlapped;
    exclusiveWrite_ = exclusiveWrite;
    // Several collections of one interface may share a usage; the entry's position among the
    // listed entries of the same path and usage tells them apart.
    size_t ordinal = 0;
    for (const auto& p : paths_) {
        if (&p == &entry)
            break;
        if (p.path == entry.path && p.usagePage == entry.usagePage && p.usage == entry.usage)
            ++ordinal;
    }
    HidInterfaceInfo copy = entry; // entry may live in paths_, which Close leaves alone
    return OpenCollection(copy.path, &copy, ordinal);
}

bool CHidDevice::Open(const std::string& path, bool wantRead, bool wantWrite, bool overlapped,
                      bool exclusiveWrite) {
    wantRead_ = wantRead;
    wantWrite_ = wantWrite;
    overlapped_ = overlapped;
    exclusiveWrite_ = exclusiveWrite;
    return OpenCollection(std::string(path), nullptr, 0);
}

bool CHidDevice::OpenCollection(const std::string& path, const HidInterfaceInfo* entry,
                                size_t ordinal) {
    Close();
    accessDenied_ = false;
    if (path.size() > kMaxPathLength)
        return false;

    std::unique_ptr<HidConnection> conn =
        ActiveHidTransport().Open(path, wantRead_, wantWrite_, exclusiveWrite_, &accessDenied_);
    if (!conn)
        return false;

    HidAttributes attributes = conn->Attributes();
    std::vector<uint8_t> raw = conn->ReportDescriptor();
    HidDescriptor descriptor;
    ParseHidDescriptor(raw.data(), raw.size(), descriptor);
    if (descriptor.collections.empty())
        return false;

    size_t chosen = 0;
    if (entry && (entry->usagePage || entry->usage)) {
        bool found = false;
        for (size_t i = 0; i < descriptor.collections.size() && !found; ++i) {
            const auto& c = descriptor.collections[i];
            if (c.usagePage == entry->usagePage && c.usage == entry->usage) {
                if (ordinal == 0) {
                    chosen = i;
                    found = true;
                } else {
                    --ordinal;
                }
            }
        }
        if (!found)
            return false;
    }

    std::lock_guard<std::mutex> lock(stateMutex_);
    path_ = path;
    attributes_ = attributes;
    usesReportIds_ = descriptor.usesReportIds;
    filterReports_ = descriptor.usesReportIds && descriptor.collections.size() > 1;
    collection_ = std::move(descriptor.collections[chosen]);
    caps_ = HidCapabilities{};
    caps_.usagePage = collection_.usagePage;
    caps_.usage = collection_.usage;
    caps_.inputReportByteLength = collection_.ReportLength(HidReportType::Input);
    caps_.outputReportByteLength = collection_.ReportLength(HidReportType::Output);
    caps_.featureReportByteLength = collection_.ReportLength(HidReportType::Feature);
    inputBuffer_.assign(caps_.inputReportByteLength, 0);
    outputBuffer_.assign(caps_.outputReportByteLength, 0);
    featureBuffer_.assign(caps_.featureReportByteLength, 0);
    // The transport buffer holds any report of the interface, the largest allowed.
    ioBuffer_.assign(std::max<size_t>(kHidMaxReportBytes + 1, kDefaultReportLength), 0);
    for (int t = 0; t < kHidReportTypeCount; ++t)
        BuildItems(HidReportType(t));
    interfaceNumber_ = HexNumberAfter(path, "&mi_");
    collectionNumber_ = HexNumberAfter(path, "&col");
    lost_ = false;
    connection_ = std::move(conn);
    return true;
}

void CHidDevice::BuildItems(HidReportType type) {
    auto& items = items_[int(type)];
    items.clear();
    for (const auto& f : collection_.fields) {
        if (f.type != type || f.IsConstant())
            continue;
        for (const auto& range : f.usages) {
            if (f.IsButton()) {
                ++caps_.numberButtonCaps[int(type)];
                if (items.size() >= kMaxUsageItems)
                    continue;
                HidUsageItem item;
                item.isButtonList = true;
                item.usagePage = range.page;
                item.reportId = f.reportId;
                item.usageMinimum = range.min;
                item.usageMaximum = range.max;
                item.listLength = uint32_t(HidMaxUsageListLength(collection_, type, range.page));
                item.usageList.assign(item.listLength, 0);
                items.push_back(std::move(item));
            } else {
                ++caps_.numberValueCaps[int(type)];
                for (uint32_t u = range.min; u <= range.max && items.size() < kMaxUsageItems; ++u) {
                    HidUsageItem item;
                    item.usagePage = range.page;
                    item.reportId = f.reportId;
                    item.usageMinimum = u;
                    items.push_back(std::move(item));
                }
            }
        }
    }
}

void CHidDevice::ReleaseCapabilities() {
    collection_ = HidCollectionInfo{};
    caps_ = HidCapabilities{};
    for (auto& items : items_)
        items.clear();
    inputBuffer_.clear();
    outputBuffer_.clear();
    featureBuffer_.clear();
    ioBuffer_.clear();
    attributes_ = HidAttributes{};
    usesReportIds_ = filterReports_ = false;
}

bool CHidDevice::IsOpen() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return connection_ != nullptr;
}

bool CHidDevice::StillAttached() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return connection_ && !lost_ && connection_->Alive();
}

void CHidDevice::Close() {
    std::unique_lock<std::mutex> lock(stateMutex_);
    if (busy_ > 0) {
        // The waiting call returns at once; the connection is freed only after it has.
        cancel_ = true;
        connection_->Interrupt();
        idle_.wait(lock, [this] { return busy_ == 0; });
    }
    cancel_ = false;
    connection_.reset();
    ReleaseCapabilities();
}

bool CHidDevice::WantReport(const uint8_t* report, size_t length) const {
    if (!filterReports_)
        return true;
    return length > 0 && collection_.HasReportId(HidReportType::Input, report[0]);
}

bool CHidDevice::Read(uint8_t* buffer, size_t length, size_t* bytes, int timeoutMs) {
    if (bytes)
        *bytes = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (!connection_ || cancel_)
            return false;
        ++busy_;
    }
    bool ok = false;
    {
        ActiveFlag active(reading_);
        std::lock_guard<std::mutex> io(ioMutex_);
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            if (cancel_)
                break;
            // One wait for the whole time: Close interrupts it, so nothing needs to look.
            int wait = kInfinite;
            if (timeoutMs != kInfinite) {
                auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                        .count();
                wait = int(std::clamp<long long>(left, 0, timeoutMs));
            }
            int n = connection_->Read(ioBuffer_.data(), ioBuffer_.size(), wait);
            if (n < 0) {
                lost_ = true;
                break;
            }
            if (n > 0 && WantReport(ioBuffer_.data(), size_t(n)) && !cancel_) {
                size_t count = std::min(size_t(n), length);
                if (count)
                    std::memmove(buffer, ioBuffer_.data(), count);
                if (bytes)
                    *bytes = count;
                ok = true;
                break;
            }
            if (timeoutMs != kInfinite && Clock::now() >= deadline)
                break;
        }
    }
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (--busy_ == 0)
        idle_.notify_all();
    return ok;
}

bool CHidDevice::Write(const uint8_t* buffer, size_t length, size_t* bytes, int timeoutMs) {
    if (bytes)
        *bytes = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (!connection_ || cancel_)
            return false;
        ++busy_;
    }
    bool ok = false;
    {
        ActiveFlag active(writing_);
        std::lock_guard<std::mutex> io(ioMutex_);
        if (!cancel_) {
            // hidapi wants the report id first; an interface without numbered reports gets 0.
            const uint8_t* data = buffer;
            size_t size = length;
            std::vector<uint8_t> prefixed;
            if (!usesReportIds_) {
                prefixed.reserve(length + 1);
                prefixed.push_back(0);
                prefixed.insert(prefixed.end(), buffer, buffer + length);
                data = prefixed.data();
                size = prefixed.size();
            }
            // A stalled interface holds the caller (and the lock it holds) no longer than the
            // time-out; a write that times out leaves the interface open.
            int n = connection_->Write(
                data, size, timeoutMs == kInfinite ? kMaxWriteWaitMs : std::max(timeoutMs, 0));
            if (n > 0) {
                ok = true;
                if (bytes)
                    *bytes = length;
            } else if (n < 0) {
                lost_ = true;
            }
        }
    }
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (--busy_ == 0)
        idle_.notify_all();
    return ok;
}

bool CHidDevice::ParseReport(const uint8_t* report, size_t length, HidReportType type) {
    return ParseReport(report, length, type, items_[int(type)], collection_, usesReportIds_);
}

bool CHidDevice::ParseReport(const uint8_t* report, size_t length, HidReportType type,
                             std::vector<HidUsageItem>& items, const HidCollectionInfo& tlc,
                             bool usesReportIds) {
    if (!report || length == 0)
        return true;
    HidReportView view{report, length, usesReportIds};
    const uint32_t id = view.ReportId();
    std::vector<uint16_t> found;
    for (auto& item : items) {
        if (item.reportId != id)
            continue;
        if (item.isButtonList) {
            item.status = HidGetUsages(tlc, type, item.usagePage, view, found, item.listLength);
            size_t kept = 0;
            for (uint16_t u : found) {
                if (u >= item.usageMinimum && u <= item.usageMaximum &&
                    kept < item.usageList.size())
                    item.usageList[kept++] = u;
            }
            if (kept < item.usageList.size())
                item.usageList[kept] = 0;
        } else {
            uint32_t raw = 0;
            HidStatus st =
                HidGetUsageValue(tlc, type, item.usagePage, uint16_t(item.usageMinimum), view, raw);
            if (st != HidStatus::Success) {
                item.status = st;
                return false;
            }
            item.usageMaximum = raw;
            int32_t scaled = 0;
            item.status = HidGetScaledUsageValue(tlc, type, item.usagePage,
                                                 uint16_t(item.usageMinimum), view, scaled);
            item.listLength = uint32_t(scaled);
        }
        item.valid = true;
    }
    return true;
}

} // namespace qelvar
