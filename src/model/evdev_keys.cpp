// The evdev code -> KeyCode table. The main block of a PC keyboard (evdev 1..88) has the same
// numbers as the scan codes the KeyCodes are made of; the keys with an extended scan code, the
// international keys and the media keys have evdev codes of their own.
#include "model/evdev_keys.h"

#include <algorithm>
#include <array>

namespace qelvar {
namespace {

constexpr uint16_t kLastScanCodeKey = 0x53; // Num . : evdev 1..0x53 equal the scan codes
// ... except Num Lock, whose KeyCode carries the extended bit (0x045 is Pause).
constexpr uint16_t kEvdevNumLock = 69;
constexpr KeyCode kNumLock = 0x145;

constexpr EvdevKey kOwnCodes[] = {
    {86, 0x056},  // KEY_102ND: the extra key left of Z (K45)
    {87, 0x057},  // F11
    {88, 0x058},  // F12
    {89, 0x073},  // KEY_RO (K56)
    {92, 0x079},  // KEY_HENKAN (CHG)
    {93, 0x070},  // KEY_KATAKANAHIRAGANA (ROMA)
    {94, 0x07B},  // KEY_MUHENKAN (N-CHG)
    {96, 0x11C},  // Num Enter
    {97, 0x11D},  // Right Ctrl
    {98, 0x135},  // Num /
    {99, 0x137},  // KEY_SYSRQ: Print Screen
    {100, 0x138}, // Right Alt
    {102, 0x147}, // Home
    {103, 0x148}, // Up
    {104, 0x149}, // Page Up
    {105, 0x14B}, // Left
    {106, 0x14D}, // Right
    {107, 0x14F}, // End
    {108, 0x150}, // Down
    {109, 0x151}, // Page Down
    {110, 0x152}, // Insert
    {111, 0x153}, // Delete
    {113, 0x120}, // Mute
    {114, 0x12E}, // Volume down
    {115, 0x130}, // Volume up
    {116, 0x15E}, // Power
    {119, 0x045}, // Pause
    {121, 0x07E}, // KEY_KPCOMMA (K107)
    {122, 0x072}, // KEY_HANGEUL (KR)
    {123, 0x071}, // KEY_HANJA (KL)
    {124, 0x07D}, // KEY_YEN (K14)
    {125, 0x15B}, // Left Super
    {126, 0x15C}, // Right Super
    {127, 0x15D}, // KEY_COMPOSE: the menu key
    {128, 0x168}, // KEY_STOP: browser stop
    {140, 0x121}, // Calculator
    {142, 0x15F}, // Sleep
    {143, 0x163}, // Wake
    {144, 0x16B}, // KEY_FILE: what the "my computer" key sends
    {155, 0x16C}, // Mail
    {156, 0x166}, // KEY_BOOKMARKS: browser favourites
    {157, 0x16B}, // KEY_COMPUTER
    {158, 0x16A}, // Browser back
    {159, 0x169}, // Browser forward
    {163, 0x119}, // Next track
    {164, 0x122}, // Play/pause
    {165, 0x110}, // Previous track
    {166, 0x124}, // Stop
    {171, 0x16D}, // KEY_CONFIG: what the media player key sends
    {172, 0x132}, // KEY_HOMEPAGE: browser home
    {173, 0x167}, // Browser refresh
    {183, 0x064}, // F13
    {217, 0x165}, // KEY_SEARCH: browser search
    {226, 0x16D}, // KEY_MEDIA
};

constexpr size_t kTableSize = kLastScanCodeKey + std::size(kOwnCodes);

constexpr std::array<EvdevKey, kTableSize> BuildTable() {
    std::array<EvdevKey, kTableSize> table{};
    size_t n = 0;
    for (uint16_t code = 1; code <= kLastScanCodeKey; ++code)
        table[n++] = {code, code == kEvdevNumLock ? kNumLock : code};
    for (const EvdevKey& key : kOwnCodes)
        table[n++] = key;
    return table;
}

constexpr bool Ascending(const std::array<EvdevKey, kTableSize>& table) {
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].evdevCode >= table[i].evdevCode)
            return false;
    return true;
}

constexpr std::array<EvdevKey, kTableSize> kTable = BuildTable();
static_assert(Ascending(kTable));

} // namespace

std::span<const EvdevKey> EvdevKeys() {
    return kTable;
}

KeyCode KeyCodeFromEvdev(uint32_t evdevCode) {
    auto it = std::lower_bound(kTable.begin(), kTable.end(), evdevCode,
                               [](const EvdevKey& k, uint32_t c) { return k.evdevCode < c; });
    return it != kTable.end() && it->evdevCode == evdevCode ? it->keyCode : kNoKey;
}

} // namespace qelvar
