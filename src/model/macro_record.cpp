/*
 * Converts macro records to and from their fixed-size byte form, and macro names between UTF-8 and
 * UTF-16. Names are held as UTF-16, with NameUtf8 and SetNameUtf8 as the UTF-8 side. The encoder
 * clips what is too long, while the decoder refuses it. Both use the same literal offsets (500,
 * 502, 506, 508), so a layout change has to be made in both.
 */
#include "model/macro_record.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <cstring>

namespace qelvar {

std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = uint8_t(s[i]);
        uint32_t cp = 0xFFFD;
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
        // stray continuation byte.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
        } else {
            // The mask strips the length bits. For C3 A9 it leaves 3, and the loop makes 3 << 6 |
            // 0x29 = 0xE9.
            cp = len == 1 ? c : c & (0x7F >> len);
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                uint8_t cc = uint8_t(s[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = cp << 6 | (cc & 0x3F);
            }
            static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            // kMin rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
            // must reach. Only one byte is skipped on failure, so a valid character right after a
            // broken lead byte is still found.
            if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                i += 1;
            } else {
                i += len;
            }
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a lone surrogate
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | cp >> 6));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | cp >> 12));
            out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | cp >> 18));
            out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
            out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// With duplicate ids the first one wins. A result of 0 can mean the first macro or no match, so a
// caller that must tell them apart has to compare the id itself.
int MacroPosition(const std::vector<MacroRecord>& macros, uint32_t id) {
    for (size_t i = 0; i < macros.size(); ++i)
        if (macros[i].id == id)
            return int(i);
    return 0;
}

std::string MacroRecord::NameUtf8() const {
    return Utf16ToUtf8(name);
}

void MacroRecord::SetNameUtf8(const std::string& utf8) {
    name = Utf8ToUtf16(utf8);
    if (name.size() > MACRO_NAME_MAX) {
        size_t cut = MACRO_NAME_MAX;
        // A high surrogate as unit 249 would lose its partner, so the name is then cut to 248
        // units.
        if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
            --cut; // keep surrogate pairs whole
        name.resize(cut);
    }
}

void EncodeMacroRecord(const MacroRecord& r, uint8_t* out) {
    // This also supplies the name's terminator: 249 units fill bytes 0 to 497, leaving 498 and 499
    // zero. The caller's buffer must hold MACRO_RECORD_SIZE bytes.
    std::memset(out, 0, MACRO_RECORD_SIZE);
    size_t units = std::min(r.name.size(), MACRO_NAME_MAX);
    for (size_t i = 0; i < units; ++i)
        PutU16(out + 2 * i, uint16_t(r.name[i]));
    out[500] = r.cycles;
    PutU16(out + 502, r.newMacroFlag);
    PutU16(out + 506, r.id);
    // The clipped count is the one stored, so DecodeMacroRecord accepts the result.
    size_t count = std::min(r.actions.size(), MACRO_MAX_ACTIONS);
    PutU16(out + 508, uint16_t(count));
    for (size_t i = 0; i < count; ++i) {
        uint8_t* a = out + kMacroActionsOffset + i * kMacroActionSize;
        PutU32(a, r.actions[i].delay);
        PutU16(a + 4, r.actions[i].keyCode);
        PutU16(a + 6, r.actions[i].state);
    }
}

bool DecodeMacroRecord(const uint8_t* in, MacroRecord& r) {
    // The record is emptied first and filled as decoding goes, so after a false return it may be
    // partly filled and its old content is gone.
    r = MacroRecord{};
    size_t units = 0;
    // The last unit looked at is number 249, at bytes 498 and 499, so the search stays inside the
    // name field. Reaching 250 means no terminator was found.
    while (units <= MACRO_NAME_MAX && GetU16(in + 2 * units) != 0)
        ++units;
    if (units > MACRO_NAME_MAX)
        return false;
    for (size_t i = 0; i < units; ++i)
        r.name.push_back(char16_t(GetU16(in + 2 * i)));
    r.cycles = in[500];
    r.newMacroFlag = GetU16(in + 502);
    r.id = GetU16(in + 506);
    size_t count = GetU16(in + 508);
    if (count > MACRO_MAX_ACTIONS)
        return false;
    r.actions.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* a = in + kMacroActionsOffset + i * kMacroActionSize;
        r.actions[i] = {GetU32(a), GetU16(a + 4), GetU16(a + 6)};
    }
    return true;
}

} // namespace qelvar
