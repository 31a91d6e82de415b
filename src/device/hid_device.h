// CHidDevice: the one class through which a HID interface is listed, opened, parsed and read
// or written with a time-out and a cancel signal. It works on the process-wide HID transport
// (the hidapi backend or the virtual keyboard).
#pragma once

#include "platform/hid_descriptor.h"
#include "platform/hid_transport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qelvar {

// A wait without a time-out.
constexpr int kInfinite = -1;

// One button capability (a list of usages) or one usage of a value capability, filled from a
// received report by CHidDevice::ParseReport.
struct HidUsageItem {
    bool isButtonList = false;
    uint16_t usagePage = 0;
    HidStatus status = HidStatus::Success;
    uint32_t reportId = 0;
    bool valid = false;
    // Button list: the usage range and the longest list; value: the usage and what was read.
    uint32_t usageMinimum = 0;       // or the value's usage
    uint32_t usageMaximum = 0;       // or the raw value
    uint32_t listLength = 0;         // or the scaled value (as the bits of a signed value)
    std::vector<uint16_t> usageList; // button list only; 0 after the last usage found

    uint32_t Usage() const { return usageMinimum; }
    uint32_t RawValue() const { return usageMaximum; }
    int32_t ScaledValue() const { return int32_t(listLength); }
};

// What the open interface's descriptor says about its top-level collection.
struct HidCapabilities {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
    uint16_t numberButtonCaps[kHidReportTypeCount] = {0, 0, 0};
    uint16_t numberValueCaps[kHidReportTypeCount] = {0, 0, 0};
};

// Items of one report type are bounded so that a hostile descriptor stays cheap.
constexpr size_t kMaxUsageItems = 4096;

class CHidDevice {
public:
    CHidDevice();
    ~CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    // Lists the HID interfaces present; false when the system enumeration fails.
    bool Enumerate();
    const HidInterfaceInfo* FirstPath();
    const HidInterfaceInfo* NextPath();
    void FreePathList();
    size_t PathCount() const { return paths_.size(); }

    // Opens one listed top-level collection. Opening an interface by path alone takes its
    // first collection. Opening an open object closes it first.
    bool Open(const HidInterfaceInfo& entry, bool wantRead, bool wantWrite, bool overlapped,
              bool exclusiveWrite);
    bool Open(const std::string& path, bool wantRead, bool wantWrite, bool overlapped,
              bool exclusiveWrite);
    bool IsOpen() const;
    // Open, and the interface has not failed or gone away since it was opened. May be called
    // while another thread reads or writes.
    bool StillAttached() const;
    // Ends a waiting Read or Write on another thread, waits for it to return, then closes.
    void Close();

    // One report with a time-out in ms (kInfinite waits until data, failure or Close). The
    // caller's buffer is written only when a report arrived. False on time-out, cancel or
    // failure, with *bytes 0.
    bool Read(uint8_t* buffer, size_t length, size_t* bytes, int timeoutMs);
    bool Write(const uint8_t* buffer, size_t length, size_t* bytes, int timeoutMs);

    // Fills this device's items of `type` from a received report.
    bool ParseReport(const uint8_t* report, size_t length, HidReportType type);
    // The same for any items and collection (the platform's report parser).
    static bool ParseReport(const uint8_t* report, size_t length, HidReportType type,
                            std::vector<HidUsageItem>& items, const HidCollectionInfo& tlc,
                            bool usesReportIds);

    // Why the last Open failed: the interface exists but the user may not open it.
    bool LastOpenAccessDenied() const { return accessDenied_; }

    const std::string& Path() const { return path_; }
    const HidAttributes& Attributes() const { return attributes_; }
    const HidCapabilities& Capabilities() const { return caps_; }
    const std::vector<HidUsageItem>& Items(HidReportType type) const { return items_[int(type)]; }
    uint8_t* InputReportBuffer() { return inputBuffer_.data(); }
    uint32_t InterfaceNumber() const { return interfaceNumber_; }
    uint32_t CollectionNumber() const { return collectionNumber_; }

private:
    bool OpenCollection(const std::string& path, const HidInterfaceInfo* entry, size_t ordinal);
    void ReleaseCapabilities();
    void BuildItems(HidReportType type);
    bool WantReport(const uint8_t* report, size_t length) const;

    std::vector<HidInterfaceInfo> paths_;
    size_t cursor_ = 0;
    bool wantRead_ = false, wantWrite_ = false, overlapped_ = false, exclusiveWrite_ = false;
    bool accessDenied_ = false;

    // connection_ is replaced only while no Read or Write runs (busy_ == 0).
    mutable std::mutex stateMutex_;
    std::condition_variable idle_;
    int busy_ = 0;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> reading_{false}, writing_{false};
    std::atomic<bool> lost_{false}; // a read or write failed: the interface is gone
    std::mutex ioMutex_;            // one transport call at a time
    std::unique_ptr<HidConnection> connection_;

    std::string path_;
    HidAttributes attributes_;
    HidCapabilities caps_;
    HidCollectionInfo collection_;
    bool usesReportIds_ = false;
    bool filterReports_ = false; // the interface carries other collections' reports too
    std::vector<uint8_t> inputBuffer_, outputBuffer_, featureBuffer_, ioBuffer_;
    std::vector<HidUsageItem> items_[kHidReportTypeCount];
    uint32_t interfaceNumber_ = 0;
    uint32_t collectionNumber_ = 0;
};

// The hexadecimal number that follows `marker` in path (case-insensitive), 0 when absent.
uint32_t HexNumberAfter(const std::string& path, const char* marker);

} // namespace qelvar
