/*
 * Turns a macro list into the keyboard's macro area and back. EncodeMacroArea checks the room with
 * MacroAreaSize, then lays the blocks one after another behind the offset table; DecodeMacroArea
 * follows those offsets and drops blocks that do not fit. Both directions pass single actions
 * through the 4-byte pair EncodeMacroAction and DecodeMacroAction. Sizing and encoding clip names
 * and action lists through the same two helpers, so they must change together.
 */
#include "model/macro_area.h"

#include "model/key_conversions.h"
#include "model/key_map.h"
#include "platform/byte_order.h"

#include <algorithm>
#include <cstring>

namespace qelvar {
namespace {

// An action starts with a 16-bit word: delay in bits 0 to 11, kind in bits 12 to 14, press flag in
// bit 15.
constexpr uint16_t kDelayMask = 0x0FFF;
constexpr uint16_t kPressBit = 0x8000;
constexpr int kKindShift = 12;
constexpr uint32_t kDelayUnitMs = 10;

// Shared by MacroAreaSize and EncodeMacroArea; if only one of them clipped, blocks could run past
// the computed size.
size_t NameUnits(const MacroRecord& m) {
    return std::min(m.name.size(), MACRO_NAME_MAX);
}
size_t ActionCount(const MacroRecord& m) {
    return std::min(m.actions.size(), MACRO_MAX_ACTIONS);
}

} // namespace

MacroAreaHeader MacroAreaHeader::Decode(const uint8_t* in) {
    return {GetU16(in), GetU16(in + 2), GetU16(in + 4), GetU16(in + 6)};
}

void MacroAreaHeader::Encode(uint8_t* out) const {
    std::memset(out, 0, kMacroAreaHeaderSize);
    PutU16(out, magic);
    PutU16(out + 2, totalSize);
    PutU16(out + 4, count);
    PutU16(out + 6, namesIncluded);
}

MacroAreaSizes MacroAreaSize(const std::vector<MacroRecord>& macros) {
    MacroAreaSizes s;
    // One macro with two actions and a three-unit name needs 16 + 2 + 4 + 8 = 30 bytes, or 36 with
    // its name.
    s.withoutNames = kMacroAreaHeaderSize + 2 * macros.size();
    size_t names = 0;
    for (const auto& m : macros) {
        s.withoutNames += 4 + 4 * ActionCount(m);
        names += 2 * NameUnits(m);
    }
    s.withNames = s.withoutNames + names;
    return s;
}

void EncodeMacroAction(const MacroAction& a, uint8_t* out) {
    uint16_t k = a.keyCode;
    uint8_t mapping = 0;
    size_t index = KeyCodeToIndex(k);
    // A key code outside the table leaves mapping at 0, which becomes kind NONE below. The action
    // still takes its four bytes, with its delay and press flag.
    if (index < kKeyInfoRows)
        mapping = KeyInfoTable[index].mappingCode;
    uint8_t kind = ACTION_KIND_KEYBOARD, p0 = 0, p1 = 0;
    switch (mapping) {
    case 0x00:
    case 0xFF:
        kind = ACTION_KIND_NONE;
        break;
    case 0x81:
    case 0x82:
    case 0x83:
        kind = ACTION_KIND_SYSTEM;
        p0 = mapping;
        break;
    case 0xF1:
        kind = ACTION_KIND_MOUSE, p0 = 1, p1 = 1;
        break;
    case 0xF2:
        kind = ACTION_KIND_MOUSE, p0 = 1, p1 = 2;
        break;
    case 0xF3:
        kind = ACTION_KIND_MOUSE, p0 = 1, p1 = 4;
        break;
    case 0xF4:
        kind = ACTION_KIND_MOUSE, p0 = 5, p1 = 1;
        break;
    case 0xF5:
        kind = ACTION_KIND_MOUSE, p0 = 5, p1 = 0xFF;
        break;
    default:
        // The test uses the key code, not the mapping code; zero means the key is no modifier.
        if (uint8_t bit = ModifierBit(k)) {
            p0 = 1;
            p1 = bit;
        } else {
            p0 = 2;
            p1 = mapping;
        }
        break;
    }
    // The clamp to 40000 ms gives at most 4000 units, which fits the 12 delay bits (4095). Parts
    // below 10 ms are lost: 1234 ms is stored as 123 and reads back as 1230.
    uint32_t units = std::min(a.delay, MACRO_MAX_DELAY_MS) / kDelayUnitMs;
    // A keyboard key pressed with a 50 ms delay gives 0x0005 | 0x2000 | 0x8000 = 0xA005.
    uint16_t word = uint16_t((units & kDelayMask) | (uint16_t(kind) << kKindShift));
    if (a.state == kActionPress)
        word |= kPressBit;
    PutU16(out, word);
    out[2] = p0;
    out[3] = p1;
}

MacroAction DecodeMacroAction(const uint8_t* in) {
    uint16_t word = GetU16(in);
    MacroAction a;
    a.delay = uint32_t(word & kDelayMask) * kDelayUnitMs;
    // The polarity differs from the record form: here a set bit means press, while kActionPress
    // itself is 0.
    a.state = (word & kPressBit) ? kActionPress : kActionRelease;
    uint8_t kind = uint8_t((word >> kKindShift) & 0x7);
    a.keyCode = KeyCodeFromKeyMapEntry({kind, in[2], in[3]});
    return a;
}

std::vector<uint8_t> EncodeMacroArea(const std::vector<MacroRecord>& macros, size_t size,
                                     bool withNames) {
    MacroAreaSizes need = MacroAreaSize(macros);
    // The 0xFFFF limit also keeps every block offset within its 16-bit table entry. A size larger
    // than needed is fine; the tail stays zero.
    if (size > 0xFFFF || size < kMacroAreaHeaderSize ||
        size < (withNames ? need.withNames : need.withoutNames))
        return {};
    std::vector<uint8_t> area(size, 0);
    MacroAreaHeader{MACRO_AREA_MAGIC, uint16_t(size), uint16_t(macros.size()),
                    uint16_t(withNames ? 1 : 0)}
        .Encode(area.data());
    size_t pos = kMacroAreaHeaderSize + 2 * macros.size();
    for (size_t i = 0; i < macros.size(); ++i) {
        const MacroRecord& m = macros[i];
        // Blocks vary in length, so each table entry is filled in only when its block is reached
        // and pos is known.
        PutU16(area.data() + kMacroAreaHeaderSize + 2 * i, uint16_t(pos));
        size_t k = ActionCount(m);
        size_t units = withNames ? NameUnits(m) : 0;
        PutU16(area.data() + pos, uint16_t(k));
        area[pos + 2] = m.cycles;
        // Without names the unit count is 0, which DecodeMacroArea takes as the sign to make up a
        // default name.
        area[pos + 3] = uint8_t(units);
        pos += 4;
        for (size_t a = 0; a < k; ++a, pos += 4)
            EncodeMacroAction(m.actions[a], area.data() + pos);
        for (size_t u = 0; u < units; ++u, pos += 2)
            PutU16(area.data() + pos, uint16_t(m.name[u]));
    }
    return area;
}

std::vector<MacroRecord> DecodeMacroArea(const uint8_t* area, size_t length, size_t count,
                                         const std::string& defaultNamePrefix) {
    std::vector<MacroRecord> out;
    if (!area || length < kMacroAreaHeaderSize)
        return out;
    count = std::min(count, MACRO_MAX_COUNT);
    for (size_t i = 0; i < count; ++i) {
        size_t entry = kMacroAreaHeaderSize + 2 * i;
        // Later table entries lie further out still, so the loop ends here, whereas a bad block
        // below only skips its own macro.
        if (entry + 2 > length)
            break;
        size_t pos = GetU16(area + entry);
        if (pos < kMacroAreaHeaderSize || pos + 4 > length)
            continue;
        size_t k = GetU16(area + pos);
        size_t units = area[pos + 3];
        // The counts come from the area itself, so they are checked before any action or name is
        // read. Here the length is counted in full: header, actions and name.
        if (k > MACRO_MAX_ACTIONS || units > MACRO_NAME_MAX || pos + 4 + 4 * k + 2 * units > length)
            continue;
        MacroRecord m;
        // The id follows the table position, not the output position: if the second of three
        // macros is dropped, the others keep ids 1 and 3.
        m.id = uint16_t(i + 1);
        m.cycles = area[pos + 2];
        m.actions.reserve(k);
        for (size_t a = 0; a < k; ++a)
            m.actions.push_back(DecodeMacroAction(area + pos + 4 + 4 * a));
        const uint8_t* name = area + pos + 4 + 4 * k;
        for (size_t u = 0; u < units; ++u)
            m.name.push_back(char16_t(GetU16(name + 2 * u)));
        if (units == 0)
            m.SetNameUtf8(defaultNamePrefix + std::to_string(i + 1));
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace qelvar
