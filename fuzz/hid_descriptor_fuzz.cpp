// The HID report-descriptor parser and the report field extraction: a device may describe
// itself with any bytes and send any report.
#include "platform/hid_descriptor.h"

#include <cstdlib>

using namespace qelvar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes give the descriptor's length; the descriptor follows, then a report.
    if (size < 2)
        return 0;
    const size_t length = std::min<size_t>(size_t(data[0] | data[1] << 8), size - 2);
    const uint8_t* descriptorBytes = data + 2;
    const uint8_t* report = descriptorBytes + length;
    const size_t reportLength = size - 2 - length;

    HidDescriptor descriptor;
    ParseHidDescriptor(descriptorBytes, length, descriptor);
    if (descriptor.collections.size() > kHidMaxCollections)
        std::abort();
    const HidReportView view{report, reportLength, descriptor.usesReportIds};
    std::vector<uint16_t> usages;
    for (const auto& tlc : descriptor.collections) {
        if (tlc.fields.size() > kHidMaxFieldsPerCollection)
            std::abort();
        for (const auto& field : tlc.fields) {
            for (const auto& range : field.usages) {
                const size_t capacity = HidMaxUsageListLength(tlc, field.type, range.page);
                HidGetUsages(tlc, field.type, range.page, view, usages, capacity);
                if (usages.size() > capacity)
                    std::abort();
                uint32_t raw = 0;
                int32_t scaled = 0;
                HidGetUsageValue(tlc, field.type, range.page, range.min, view, raw);
                HidGetScaledUsageValue(tlc, field.type, range.page, range.max, view, scaled);
            }
        }
    }
    return 0;
}
