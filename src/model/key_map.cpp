/*
 * Translates a profile's key table into the 3-byte entries of the keyboard's key map and back. In
 * both directions the factory entry at a position is first decoded to a key code, whose slot
 * selects the assignment; EncodeKeyMap then replaces the entry, and DecodeKeyMap interprets what
 * differs from the factory map. The round trip loses detail: a program assignment keeps the
 * factory entry and reads back as default, while a text assignment is written as zeros and reads
 * back as disabled.
 */
#include "model/key_map.h"

#include "model/key_conversions.h"

#include <algorithm>

namespace qelvar {
namespace {

struct ModifierKey {
    uint8_t bit;
    uint16_t keyCode;
};

// The bits follow the HID modifier byte, left keys in the low half and right keys in the high
// half. Keep them ascending: ModifierKeyCode returns the first match, so mask 0x03 gives 0x01D.
constexpr ModifierKey kModifiers[] = {
    {0x01, 0x01D}, {0x02, 0x02A}, {0x04, 0x038}, {0x08, 0x15B},
    {0x10, 0x11D}, {0x20, 0x036}, {0x40, 0x138}, {0x80, 0x15C},
};

constexpr uint16_t kMouseLeft = 0x171, kMouseRight = 0x172, kMouseMiddle = 0x173;
constexpr uint16_t kWheelUp = 0x161, kWheelDown = 0x162;

// Does no bounds check; the caller guarantees that i * 3 + 2 lies inside the map.
KeyMapEntry EntryAt(const uint8_t* map, size_t i) {
    return {map[i * 3], map[i * 3 + 1], map[i * 3 + 2]};
}

// Modifiers are tried first because they are sent as a mask bit, not a usage: 0x11D gives {2, 1,
// 0x10}. Mouse codes come next, as they have no keyboard usage. A key without a keyboard usage
// ends as {2, 2, 0}.
KeyMapEntry EncodeKey(uint32_t v) {
    if (uint8_t bit = ModifierBit(uint16_t(v)); bit && v <= 0xFFFF)
        return {KIND_KEYBOARD, kSubModifier, bit};
    switch (v) {
    case kMouseLeft:
        return {KIND_MOUSE, kSubMouseButton, 1};
    case kMouseRight:
        return {KIND_MOUSE, kSubMouseButton, 2};
    case kMouseMiddle:
        return {KIND_MOUSE, kSubMouseButton, 4};
    case kWheelUp:
        return {KIND_MOUSE, kSubMouseWheel, 1};
    case kWheelDown:
        return {KIND_MOUSE, kSubMouseWheel, 0xFF};
    default:
        break;
    }
    KeyUsage u = UsageOf(uint16_t(v));
    return {KIND_KEYBOARD, kSubKeyUsage,
            u.pageKind == kPageKeyboard ? uint8_t(u.usage) : uint8_t(0)};
}

} // namespace

uint16_t ModifierKeyCode(uint8_t mask) {
    for (const auto& m : kModifiers)
        if (mask & m.bit)
            return m.keyCode;
    return 0;
}

uint8_t ModifierBit(uint16_t keyCode) {
    for (const auto& m : kModifiers)
        if (m.keyCode == keyCode)
            return m.bit;
    return 0;
}

// Has to stay in step with EncodeKey: a target accepted here must have an encoding there.
bool KeyboardCanSend(uint32_t keyCode) {
    // The range test precedes the 16-bit casts below; otherwise 0x1001D would be cut to 0x01D and
    // pass as a modifier.
    if (keyCode == 0 || keyCode > 0xFFFF)
        return false;
    switch (keyCode) {
    case kMouseLeft:
    case kMouseRight:
    case kMouseMiddle:
    case kWheelUp:
    case kWheelDown:
        return true;
    default:
        break;
    }
    KeyUsage u = UsageOf(uint16_t(keyCode));
    return ModifierBit(uint16_t(keyCode)) != 0 || (u.pageKind == kPageKeyboard && u.usage != 0);
}

uint16_t KeyCodeFromKeyMapEntry(KeyMapEntry e) {
    switch (e.kind) {
    case KIND_MOUSE:
        if (e.sub == kSubMouseButton) {
            switch (e.code) {
            case 1:
                return kMouseLeft;
            case 2:
                return kMouseRight;
            case 4:
                return kMouseMiddle;
            default:
                return 0;
            }
        }
        if (e.sub == kSubMouseWheel)
            return e.code == 1 ? kWheelUp : e.code == 0xFF ? kWheelDown : 0;
        return 0;
    case KIND_KEYBOARD:
        if (e.sub == kSubKeyUsage)
            return KeyCodeFromUsage(kPageKeyboard, e.code);
        // Any other sub value is read as a modifier mask, so a caller with unchecked entries must
        // test sub first, as DecodeKeyMap does.
        return ModifierKeyCode(e.code);
    case KIND_CONSUMER:
        // The usage is split little-endian: sub holds the low byte and code the high byte, so sub
        // 0xCD with code 0 is 0x00CD.
        return KeyCodeFromUsage(kPageConsumer, uint16_t(e.sub | e.code << 8));
    case KIND_SYSTEM:
        return KeyCodeFromUsage(kPageSystemControl, uint16_t(e.sub | e.code << 8));
    case KIND_EXTRA_KEY:
        // Extra key n (1..9) is KeyCode 0x1FF + n.
        return e.sub == kSubExtraKey ? uint16_t(kFirstExtraKeyCode - 1 + e.code) : 0;
    default:
        return 0;
    }
}

std::vector<uint8_t> EncodeKeyMap(const KeyTable& table, const std::vector<MacroRecord>& macros,
                                  const uint8_t* defaultKeyMap, size_t keyCount,
                                  size_t keyMapSize) {
    // Starting from a full copy keeps the factory bytes for skipped positions and for whatever
    // follows the last entry.
    std::vector<uint8_t> out(defaultKeyMap, defaultKeyMap + keyMapSize);
    // Limits the loop to whole entries inside the map: a 300-byte map allows at most 100 keys.
    keyCount = std::min(keyCount, keyMapSize / 3);
    for (size_t i = 0; i < keyCount; ++i) {
        uint16_t k = KeyCodeFromKeyMapEntry(EntryAt(defaultKeyMap, i));
        if (k == 0)
            continue;
        size_t slot = KeyCodeToIndex(k);
        if (slot >= kKeyTableSlots)
            continue;
        const KeyAssignment& a = table.entries[slot];
        KeyMapEntry e = EntryAt(defaultKeyMap, i);
        switch (a.type) {
        case ASSIGN_DEFAULT:
        case ASSIGN_PROGRAM:
            break;
        case ASSIGN_DISABLED:
        case ASSIGN_TEXT:
            e = {};
            break;
        case ASSIGN_KEY:
            e = EncodeKey(a.value);
            break;
        case ASSIGN_MACRO:
            // The entry holds a position where the assignment holds an id, so the keyboard must
            // store its macros in the order of this list.
            e = {KIND_MACRO, kSubPlayMacro, uint8_t(MacroPosition(macros, a.value))};
            break;
        case ASSIGN_STOP_MACRO:
            e = {KIND_MACRO, kSubStopMacro, 0};
            break;
        case ASSIGN_MEDIA:
            // A value outside the table leaves the factory entry in place.
            if (a.value < kMediaUsageCount) {
                uint16_t usage = MediaUsageTable[a.value].usage;
                e = {KIND_CONSUMER, uint8_t(usage), uint8_t(usage >> 8)};
            }
            break;
        case ASSIGN_FUNCTION:
            e = {KIND_MACRO, kSubFunction, uint8_t(a.value)};
            break;
        default: // unknown types leave the factory entry
            break;
        }
        out[i * 3] = e.kind;
        out[i * 3 + 1] = e.sub;
        out[i * 3 + 2] = e.code;
    }
    return out;
}

void DecodeKeyMap(const uint8_t* map, const uint8_t* defaultKeyMap, size_t keyCount,
                  KeyTable& table) {
    // Positions equal to the factory map are skipped below and so stay default. Later steps set
    // only type and value, which preserves the aux codes written here.
    ResetKeyTable(table);
    for (size_t i = 0; i < keyCount; ++i) {
        KeyMapEntry e = EntryAt(map, i);
        KeyMapEntry d = EntryAt(defaultKeyMap, i);
        if (e == d)
            continue;
        uint16_t k = KeyCodeFromKeyMapEntry(d);
        size_t slot = KeyCodeToIndex(k);
        if (k == 0 || slot == 0 || slot >= kKeyTableSlots)
            continue;
        KeyAssignment& a = table.entries[slot];
        // Disabled is the starting point; only an entry recognised below replaces it, so all zeros
        // or an unknown kind stays disabled.
        a.type = ASSIGN_DISABLED;
        a.value = 0;
        switch (e.kind) {
        case KIND_MACRO:
            if (e.sub == kSubPlayMacro) {
                a.type = ASSIGN_MACRO;
                // Position 0 becomes id 1, so the macros read along with this map need ids
                // numbered the same way.
                a.value = uint32_t(e.code) + 1;
            } else if (e.sub == kSubStopMacro) {
                a.type = ASSIGN_STOP_MACRO;
            } else if (e.sub == kSubFunction) {
                a.type = ASSIGN_FUNCTION;
                a.value = e.code;
            }
            break;
        case KIND_CONSUMER: {
            uint16_t usage = uint16_t(e.sub | e.code << 8);
            for (size_t n = 0; n < kMediaUsageCount; ++n) {
                if (MediaUsageTable[n].usage == usage) {
                    a.type = ASSIGN_MEDIA;
                    a.value = uint32_t(n);
                    break;
                }
            }
            break;
        }
        case KIND_MOUSE:
        case KIND_KEYBOARD: {
            uint16_t key = 0;
            if (e.kind == KIND_MOUSE && (e.sub == kSubMouseButton || e.sub == kSubMouseWheel))
                key = KeyCodeFromKeyMapEntry(e);
            else if (e.kind == KIND_KEYBOARD && (e.sub == kSubKeyUsage || e.sub == kSubModifier))
                key = KeyCodeFromKeyMapEntry(e);
            // A usage that matches no row gives 0, and the key then stays disabled.
            if (key) {
                a.type = ASSIGN_KEY;
                a.value = key;
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace qelvar
