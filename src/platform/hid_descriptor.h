// Our own HID report-descriptor parser and report field extraction. It turns a descriptor into
// top-level collections with their report lengths and data fields, and it reads usages and
// values out of received reports. Any byte string is safe input: nothing is read outside the
// descriptor or the report, and item, usage and nesting counts are bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelvar {

enum class HidReportType : uint8_t { Input = 0, Output = 1, Feature = 2 };
constexpr int kHidReportTypeCount = 3;

// Result codes of the field extraction functions.
enum class HidStatus : uint32_t {
    Success = 0,
    Null,               // value outside its logical range (a null state)
    UsageNotFound,      // no field of the report carries the usage
    BufferTooSmall,     // more usages are set than the caller's list holds
    IncompatibleReport, // the report id matches no field
    InvalidReportLength,
    BadLogicalPhysical, // the field's logical or physical range cannot scale a value
};

// A usage or an inclusive range of usages of one page, as a field declares them.
struct HidUsageRange {
    uint16_t page = 0;
    uint16_t min = 0;
    uint16_t max = 0;
    uint32_t Count() const { return uint32_t(max) - min + 1; }
};

// One main item (Input, Output or Feature) of a collection.
struct HidField {
    HidReportType type = HidReportType::Input;
    uint8_t reportId = 0;   // 0 when the descriptor numbers no reports
    uint32_t bitOffset = 0; // in the report's data, after the report-id byte
    uint16_t reportSize = 0;
    uint16_t reportCount = 0;
    uint32_t flags = 0; // main item data: bit 0 constant, bit 1 variable, ...
    int64_t logicalMin = 0, logicalMax = 0;
    int64_t physicalMin = 0, physicalMax = 0;
    std::vector<HidUsageRange> usages; // in declaration order

    bool IsConstant() const { return flags & 0x01; }
    bool IsVariable() const { return flags & 0x02; }
    bool IsArray() const { return !IsVariable(); }
    // A button field reports usages that are on or off: one-bit variables and arrays.
    bool IsButton() const { return IsArray() || reportSize == 1; }
};

struct HidCollectionInfo {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<HidField> fields;
    // Report lengths on the wire as hidapi reads and writes them: the report-id byte is
    // counted when the descriptor numbers its reports. 0 when the collection has no such report.
    uint16_t reportLength[kHidReportTypeCount] = {0, 0, 0};
    std::vector<uint8_t> reportIds[kHidReportTypeCount]; // ids of the reports of each type

    uint16_t ReportLength(HidReportType t) const { return reportLength[int(t)]; }
    bool HasReportId(HidReportType t, uint8_t id) const;
};

struct HidDescriptor {
    bool usesReportIds = false;
    std::vector<HidCollectionInfo> collections;
};

// Limits that keep hostile descriptors cheap.
constexpr size_t kHidMaxCollections = 64;
constexpr size_t kHidMaxFieldsPerCollection = 512;
constexpr size_t kHidMaxUsagesPerField = 256;
constexpr size_t kHidMaxPushDepth = 16;
constexpr uint32_t kHidMaxReportBytes = 4096;

// Parses a descriptor. Returns false (with whatever was understood so far in out) when the
// descriptor is malformed: a truncated item, unbalanced collections or push/pop.
bool ParseHidDescriptor(const uint8_t* data, size_t length, HidDescriptor& out);

// Report access. `report` points at the report as read, report-id byte first when the
// descriptor numbers its reports (`usesIds`).
struct HidReportView {
    const uint8_t* data = nullptr;
    size_t length = 0;
    bool usesIds = false;
    uint8_t ReportId() const { return usesIds && length > 0 ? data[0] : 0; }
    const uint8_t* Payload() const { return usesIds && length > 0 ? data + 1 : data; }
    size_t PayloadLength() const { return usesIds && length > 0 ? length - 1 : length; }
};

// Usages of `page` that are on in the report's button fields of the given type. At most
// `capacity` are stored; BufferTooSmall says that more were on.
HidStatus HidGetUsages(const HidCollectionInfo& tlc, HidReportType type, uint16_t page,
                       const HidReportView& report, std::vector<uint16_t>& out, size_t capacity);

// The largest number of usages of `page` that the collection's button fields can report at
// once (the length a usage list needs).
size_t HidMaxUsageListLength(const HidCollectionInfo& tlc, HidReportType type, uint16_t page);

// Raw (unsigned) and scaled (signed, physical units) value of one usage of a value field.
HidStatus HidGetUsageValue(const HidCollectionInfo& tlc, HidReportType type, uint16_t page,
                           uint16_t usage, const HidReportView& report, uint32_t& value);
HidStatus HidGetScaledUsageValue(const HidCollectionInfo& tlc, HidReportType type, uint16_t page,
                                 uint16_t usage, const HidReportView& report, int32_t& value);

} // namespace qelvar
