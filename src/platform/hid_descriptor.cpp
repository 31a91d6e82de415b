/*
 * Parses a HID report descriptor into top-level collections with their fields, then uses those
 * fields to pull usages and values out of reports. The parser walks the items once: global and
 * local items only change state, and a main item turns that state into a field at the next free
 * bit of its report. Bit positions are counted per report type and id over the whole descriptor,
 * even for fields that are not kept. The query functions first match a report's id against the
 * collection, then read bits at the recorded offsets, so they depend on a collection filled by the
 * parser.
 */
#include "platform/hid_descriptor.h"

#include <algorithm>
#include <array>

namespace qelvar {
namespace {

// Stays in force from one main item to the next until overwritten, and is saved and restored whole
// by push and pop. The raw maxima keep the bits as they were before sign extension, for
// FixMaximum.
struct GlobalState {
    uint16_t usagePage = 0;
    int64_t logicalMin = 0, logicalMax = 0;
    uint32_t logicalMaxRaw = 0;
    size_t logicalMaxSize = 0;
    int64_t physicalMin = 0, physicalMax = 0;
    uint32_t physicalMaxRaw = 0;
    size_t physicalMaxSize = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

struct LocalState {
    std::vector<HidUsageRange> usages;
    bool haveMin = false;
    uint32_t min = 0; // extended (page << 16 | usage)

    // min may keep its old value, because it is looked at only while haveMin is set.
    void Clear() {
        usages.clear();
        haveMin = false;
    }
    // Usages beyond the limit are dropped without failing the parse, which bounds the memory a
    // descriptor can claim.
    void Add(HidUsageRange r) {
        if (usages.size() < kHidMaxUsagesPerField)
            usages.push_back(r);
    }
};

// The item's own width decides the sign: one byte ff gives -1, while two bytes ff 00 give 255. An
// item without data gives 0.
int64_t SignExtend(uint32_t value, size_t size) {
    switch (size) {
    case 1:
        return int8_t(value);
    case 2:
        return int16_t(value);
    case 4:
        return int32_t(value);
    default:
        return 0;
    }
}

// A maximum below a non-negative minimum was meant unsigned (for example 26 ff ff for 65535).
int64_t FixMaximum(int64_t min, int64_t max, uint32_t raw) {
    return (min >= 0 && max < min) ? int64_t(raw) : max;
}

// Four bytes of data already carry their page in the upper half; shorter data takes the current
// one. Page 7 with data 04 gives 0x00070004.
uint32_t Extended(uint16_t page, uint32_t data, size_t size) {
    return size == 4 ? data : (uint32_t(page) << 16) | (data & 0xFFFF);
}

// Bits allotted so far to each (report type, report id).
using BitCounters = std::array<std::array<uint64_t, 256>, kHidReportTypeCount>;

void AddReportId(std::vector<uint8_t>& ids, uint8_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// Reserves the item's bits in its report and, where it has usages and fits the limits, stores a
// field in the collection. The bits are counted before any of the early returns, because padding
// and skipped fields still shift everything that follows them.
void AddMainItem(HidDescriptor& out, HidCollectionInfo* tlc, HidReportType type, uint32_t flags,
                 const GlobalState& g, const LocalState& l, BitCounters& bits) {
    uint64_t& counter = bits[int(type)][g.reportId];
    // Widened to 64 bits first, since the product of two 32-bit numbers from the descriptor may
    // not fit in 32.
    uint64_t fieldBits = uint64_t(g.reportSize) * g.reportCount;
    uint64_t offset = counter;
    // The counter stops at the largest report size. A field that would pass it then ends beyond
    // the counter, which the test below uses to reject it.
    counter = std::min<uint64_t>(counter + fieldBits, uint64_t(kHidMaxReportBytes) * 8);
    if (!tlc)
        return;
    // Recorded before the field can be rejected, so a report made only of padding is still known
    // and gets a length.
    AddReportId(tlc->reportIds[int(type)], g.reportId);
    bool constant = flags & 0x01;
    // The 0xFFFF limits protect the narrowing to 16 bits below. Dropping fields of zero bits
    // guarantees that each stored field has a size and a count of at least 1.
    if ((constant && l.usages.empty()) || fieldBits == 0 || offset + fieldBits > counter ||
        g.reportSize > 0xFFFF || g.reportCount > 0xFFFF || l.usages.empty() ||
        tlc->fields.size() >= kHidMaxFieldsPerCollection)
        return;
    HidField f;
    f.type = type;
    f.reportId = g.reportId;
    f.bitOffset = uint32_t(offset);
    f.reportSize = uint16_t(g.reportSize);
    f.reportCount = uint16_t(g.reportCount);
    f.flags = flags;
    f.logicalMin = g.logicalMin;
    // Corrected here and not when the maximum is read, because the minimum may come after it in
    // the descriptor.
    f.logicalMax = FixMaximum(g.logicalMin, g.logicalMax, g.logicalMaxRaw);
    f.physicalMin = g.physicalMin;
    f.physicalMax = FixMaximum(g.physicalMin, g.physicalMax, g.physicalMaxRaw);
    f.usages = l.usages;
    (void)out;
    tlc->fields.push_back(std::move(f));
}

} // namespace

bool HidCollectionInfo::HasReportId(HidReportType t, uint8_t id) const {
    const auto& ids = reportIds[int(t)];
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Returns false for a malformed descriptor, but "out" keeps what was parsed up to that point, with
// report lengths filled in. A null pointer counts as an empty descriptor, which succeeds with no
// collections.
bool ParseHidDescriptor(const uint8_t* data, size_t length, HidDescriptor& out) {
    out = HidDescriptor{};
    if (!data)
        length = 0;
    GlobalState g;
    LocalState l;
    std::vector<GlobalState> stack;
    BitCounters bits{};
    std::vector<size_t> tlcOfCollection; // index into out.collections, or SIZE_MAX
    size_t depth = 0;
    constexpr size_t kMaxDepth = 255;
    HidCollectionInfo* current = nullptr; // the top-level collection being filled
    bool ok = true;

    size_t i = 0;
    while (i < length) {
        uint8_t prefix = data[i++];
        if (prefix == 0xFE) { // long item: size, tag, data; no meaning defined, skipped
            // i does not pass length, so this subtraction cannot wrap; each size read from the
            // data is compared with what remains before it is used.
            if (length - i < 2) {
                ok = false;
                break;
            }
            size_t dataSize = data[i];
            i += 2;
            if (length - i < dataSize) {
                ok = false;
                break;
            }
            i += dataSize;
            continue;
        }
        // The prefix packs size, type and tag. For 26 ff ff the size is 2, the type 1 and the tag
        // 2, so a logical maximum is set, with u = 65535 and s = -1. Size code 3 stands for four
        // bytes.
        size_t size = prefix & 3;
        if (size == 3)
            size = 4;
        if (length - i < size) {
            ok = false;
            break;
        }
        uint32_t u = 0;
        for (size_t b = 0; b < size; ++b)
            u |= uint32_t(data[i + b]) << (8 * b);
        i += size;
        int64_t s = SignExtend(u, size);
        int type = (prefix >> 2) & 3;
        int tag = prefix >> 4;

        if (type == 1) { // global
            switch (tag) {
            case 0:
                g.usagePage = uint16_t(u);
                break;
            case 1:
                g.logicalMin = s;
                break;
            case 2:
                g.logicalMax = s;
                g.logicalMaxRaw = u;
                g.logicalMaxSize = size;
                break;
            case 3:
                g.physicalMin = s;
                break;
            case 4:
                g.physicalMax = s;
                g.physicalMaxRaw = u;
                g.physicalMaxSize = size;
                break;
            case 7:
                g.reportSize = u;
                break;
            case 8:
                // Each id has its own bit counter, so returning to an earlier id continues its
                // report where it left off. A single nonzero id marks the whole descriptor as
                // using ids.
                g.reportId = uint8_t(u);
                if (u != 0)
                    out.usesReportIds = true;
                break;
            case 9:
                g.reportCount = u;
                break;
            case 10:
                if (stack.size() >= kHidMaxPushDepth) {
                    ok = false;
                } else {
                    stack.push_back(g);
                }
                break;
            case 11:
                if (stack.empty()) {
                    ok = false;
                } else {
                    g = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
            // The breaks above leave only the switch; this one ends the parse.
            if (!ok)
                break;
        } else if (type == 2) { // local
            switch (tag) {
            case 0: {
                // The page is taken now, so a usage page item that follows does not alter usages
                // already listed.
                uint32_t e = Extended(g.usagePage, u, size);
                l.Add({uint16_t(e >> 16), uint16_t(e), uint16_t(e)});
                break;
            }
            case 1:
                l.min = Extended(g.usagePage, u, size);
                l.haveMin = true;
                break;
            case 2: {
                uint32_t e = Extended(g.usagePage, u, size);
                // A range needs a minimum, both ends on one page and an order that does not fall;
                // otherwise it is ignored. The minimum is used up either way.
                if (l.haveMin && (l.min >> 16) == (e >> 16) && uint16_t(l.min) <= uint16_t(e))
                    l.Add({uint16_t(e >> 16), uint16_t(l.min), uint16_t(e)});
                l.haveMin = false;
                break;
            }
            default:
                break;
            }
        } else if (type == 0) { // main
            switch (tag) {
            case 8:
                AddMainItem(out, current, HidReportType::Input, u, g, l, bits);
                break;
            case 9:
                AddMainItem(out, current, HidReportType::Output, u, g, l, bits);
                break;
            case 11:
                AddMainItem(out, current, HidReportType::Feature, u, g, l, bits);
                break;
            case 10: // collection
                if (depth >= kMaxDepth) {
                    ok = false;
                    break;
                }
                // Only outermost collections get an entry; fields of nested ones go to the entry
                // around them. The first usage listed before the collection names it.
                if (depth == 0) {
                    if (out.collections.size() < kHidMaxCollections) {
                        HidCollectionInfo tlc;
                        if (!l.usages.empty()) {
                            tlc.usagePage = l.usages.front().page;
                            tlc.usage = l.usages.front().min;
                        }
                        out.collections.push_back(std::move(tlc));
                        // Adding to the vector may move its elements, so the pointer is taken
                        // afresh after each addition.
                        current = &out.collections.back();
                    } else {
                        // Beyond the limit fields are no longer stored, but their bits still count
                        // in AddMainItem.
                        current = nullptr;
                    }
                }
                ++depth;
                break;
            case 12: // end collection
                if (depth == 0) {
                    ok = false;
                    break;
                }
                --depth;
                break;
            default:
                break;
            }
            // Local items apply only to the next main item, and collection and end collection
            // count as such too.
            l.Clear();
            if (!ok)
                break;
        }
    }
    if (depth != 0)
        ok = false;

    // Report lengths: the bytes of the longest report of each type, plus the id byte.
    for (auto& tlc : out.collections) {
        for (int t = 0; t < kHidReportTypeCount; ++t) {
            uint64_t longest = 0;
            for (uint8_t id : tlc.reportIds[t])
                longest = std::max(longest, (bits[t][id] + 7) / 8);
            // Rounded up to whole bytes: 12 bits take 2 bytes, or 3 with the id byte. A type
            // without any bits is left at its initial length.
            if (longest > 0)
                tlc.reportLength[t] = uint16_t(longest + (out.usesReportIds ? 1 : 0));
        }
    }
    return ok;
}

namespace {

// Gathers bits starting from the lowest of each byte. Reading 8 bits at offset 4 from 50 03 gives
// 0x35: the 5 comes first and forms the low half. A span that runs past the report is refused
// before a byte is touched, and "out" is then left as it was.
bool ReadBits(const uint8_t* p, size_t len, uint64_t bitOffset, unsigned count, uint32_t& out) {
    if (count == 0 || count > 32 || bitOffset + count > uint64_t(len) * 8)
        return false;
    uint64_t v = 0;
    for (unsigned b = 0; b < count; ++b) {
        uint64_t bit = bitOffset + b;
        if (p[bit / 8] & (1u << (bit % 8)))
            v |= uint64_t(1) << b;
    }
    out = uint32_t(v);
    return true;
}

int64_t SignedField(uint32_t raw, unsigned size, bool isSigned) {
    if (!isSigned || size == 0 || size >= 32)
        return isSigned ? int64_t(int32_t(raw)) : int64_t(raw);
    // Flipping the sign bit and subtracting it extends the sign: for 8 bits, ff becomes 127 - 128
    // = -1 and 05 becomes 133 - 128 = 5. Size 32 is handled above by a cast.
    uint32_t sign = 1u << (size - 1);
    return int64_t(raw ^ sign) - int64_t(sign);
}

// The usage at position `index` of the field's usages laid end to end; for variable fields
// the last usage repeats for the remaining elements.
bool UsageAt(const HidField& f, uint64_t index, bool repeatLast, HidUsageRange& out) {
    for (const auto& r : f.usages) {
        // With a range of 8 usages followed by a single one, index 8 passes the first range,
        // becomes 0 and lands on the second.
        if (index < r.Count()) {
            out = {r.page, uint16_t(r.min + index), uint16_t(r.min + index)};
            return true;
        }
        index -= r.Count();
    }
    if (repeatLast && !f.usages.empty()) {
        const auto& last = f.usages.back();
        out = {last.page, last.max, last.max};
        return true;
    }
    return false;
}

bool ReportMatches(const HidCollectionInfo& tlc, HidReportType type, const HidReportView& report) {
    // Null and empty reports are turned away before the id is asked for.
    return report.data && report.length > 0 && tlc.HasReportId(type, report.ReportId());
}

// Finds the element of a value field that carries (page, usage).
const HidField* FindValueField(const HidCollectionInfo& tlc, HidReportType type, uint8_t id,
                               uint16_t page, uint16_t usage, uint32_t& element) {
    for (const auto& f : tlc.fields) {
        if (f.type != type || f.reportId != id || f.IsButton() || f.IsConstant())
            continue;
        uint64_t index = 0;
        for (const auto& r : f.usages) {
            if (r.page == page && usage >= r.min && usage <= r.max) {
                uint64_t e = index + (usage - r.min);
                if (e >= f.reportCount)
                    e = f.reportCount - 1; // the last usage covers the remaining elements
                element = uint32_t(e);
                return &f;
            }
            index += r.Count();
        }
    }
    return nullptr;
}

} // namespace

// Collects the usages of one page that are on in the report, in field order. On a report that is
// too short or a full list it stops with an error, and "out" keeps what was found so far.
HidStatus HidGetUsages(const HidCollectionInfo& tlc, HidReportType type, uint16_t page,
                       const HidReportView& report, std::vector<uint16_t>& out, size_t capacity) {
    out.clear();
    if (!ReportMatches(tlc, type, report))
        return HidStatus::IncompatibleReport;
    const uint8_t id = report.ReportId();
    const uint8_t* payload = report.Payload();
    const size_t len = report.PayloadLength();
    for (const auto& f : tlc.fields) {
        if (f.type != type || f.reportId != id || !f.IsButton() || f.IsConstant())
            continue;
        for (uint32_t k = 0; k < f.reportCount; ++k) {
            uint32_t raw = 0;
            if (!ReadBits(payload, len, uint64_t(f.bitOffset) + uint64_t(k) * f.reportSize,
                          f.reportSize, raw))
                return HidStatus::InvalidReportLength;
            HidUsageRange u;
            if (f.IsVariable()) {
                // In a variable field each element belongs to a fixed usage, and a nonzero value
                // means it is on.
                if (!raw || !UsageAt(f, k, true, u))
                    continue;
            } else {
                // In an array field the element's value selects the usage, counted from the
                // logical minimum: with a minimum of 1, value 3 picks index 2. A value outside the
                // logical range selects nothing.
                int64_t v = SignedField(raw, f.reportSize, f.logicalMin < 0);
                if (v < f.logicalMin || v > f.logicalMax || !UsageAt(f, v - f.logicalMin, false, u))
                    continue;
            }
            if (u.page != page || u.min == 0)
                continue;
            if (out.size() >= capacity)
                return HidStatus::BufferTooSmall;
            out.push_back(u.min);
        }
    }
    return HidStatus::Success;
}

// Each element yields at most one usage, so this sum is enough capacity for HidGetUsages on this
// page. It covers all report ids together: 8 single-bit keys and a 6-slot array give 14.
size_t HidMaxUsageListLength(const HidCollectionInfo& tlc, HidReportType type, uint16_t page) {
    size_t total = 0;
    for (const auto& f : tlc.fields) {
        if (f.type != type || !f.IsButton() || f.IsConstant())
            continue;
        bool onPage = std::any_of(f.usages.begin(), f.usages.end(),
                                  [&](const HidUsageRange& r) { return r.page == page; });
        if (onPage)
            total += f.reportCount;
    }
    return total;
}

// Gives the bits as stored, without sign extension; HidGetScaledUsageValue adds that. The value is
// 0 on every failure, and fields wider than 32 bits are reported as not found.
HidStatus HidGetUsageValue(const HidCollectionInfo& tlc, HidReportType type, uint16_t page,
                           uint16_t usage, const HidReportView& report, uint32_t& value) {
    value = 0;
    if (!ReportMatches(tlc, type, report))
        return HidStatus::IncompatibleReport;
    uint32_t element = 0;
    const HidField* f = FindValueField(tlc, type, report.ReportId(), page, usage, element);
    if (!f || f->reportSize > 32)
        return HidStatus::UsageNotFound;
    if (!ReadBits(report.Payload(), report.PayloadLength(),
                  uint64_t(f->bitOffset) + uint64_t(element) * f->reportSize, f->reportSize, value))
        return HidStatus::InvalidReportLength;
    return HidStatus::Success;
}

HidStatus HidGetScaledUsageValue(const HidCollectionInfo& tlc, HidReportType type, uint16_t page,
                                 uint16_t usage, const HidReportView& report, int32_t& value) {
    value = 0;
    uint32_t raw = 0;
    HidStatus st = HidGetUsageValue(tlc, type, page, usage, report, raw);
    if (st != HidStatus::Success)
        return st;
    uint32_t element = 0;
    const HidField* f = FindValueField(tlc, type, report.ReportId(), page, usage, element);
    // The same search has just succeeded in HidGetUsageValue, so f is not null. Refusing an empty
    // logical range also keeps the divisions below from dividing by zero.
    if (f->logicalMin >= f->logicalMax)
        return HidStatus::BadLogicalPhysical;
    int64_t v = SignedField(raw, f->reportSize, f->logicalMin < 0);
    if (v < f->logicalMin || v > f->logicalMax)
        return HidStatus::Null;
    int64_t result = v;
    // Physical limits that are both 0 mean that none are given, and the logical value is returned
    // unscaled.
    if (f->physicalMin != 0 || f->physicalMax != 0) {
        if (f->physicalMin >= f->physicalMax)
            return HidStatus::BadLogicalPhysical;
        int64_t product = 0;
        // Two ranges of nearly 32 bits can overflow a signed 64-bit product; floating point takes
        // over then. Otherwise integer division drops the fraction: 128 in 0..255 scaled to 0..100
        // gives 12800 / 255 = 50.
        if (__builtin_mul_overflow(v - f->logicalMin, f->physicalMax - f->physicalMin, &product))
            result = f->physicalMin + int64_t((long double)(v - f->logicalMin) *
                                              (long double)(f->physicalMax - f->physicalMin) /
                                              (long double)(f->logicalMax - f->logicalMin));
        else
            result = f->physicalMin + product / (f->logicalMax - f->logicalMin);
    }
    // An unsigned 32-bit maximum can lie above what int32_t holds, so the result is limited
    // instead of wrapping to a negative number.
    value = int32_t(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
    return HidStatus::Success;
}

} // namespace qelvar
