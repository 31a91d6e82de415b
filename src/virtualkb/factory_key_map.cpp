// The factory key maps burnt into the keyboard's firmware: for every matrix position the entry
// of the key that sits there (its HID keyboard usage, or its modifier bit), the G keys as extra
// keys 1..9, and no function for Fn and the empty positions.
#include "virtualkb/virtual_keyboard.h"

namespace qelvar {
namespace {

struct FactoryEntry {
    uint8_t position, kind, sub, code;
};

constexpr FactoryEntry kFactoryEntries[] = {
    {0, 2, 0x02, 0x29},   // Esc
    {1, 2, 0x02, 0x3A},   // F1
    {2, 2, 0x02, 0x3B},   // F2
    {3, 2, 0x02, 0x3C},   // F3
    {4, 2, 0x02, 0x3D},   // F4
    {5, 2, 0x02, 0x3E},   // F5
    {6, 2, 0x02, 0x3F},   // F6
    {7, 2, 0x02, 0x40},   // F7
    {8, 2, 0x02, 0x41},   // F8
    {9, 2, 0x02, 0x42},   // F9
    {10, 2, 0x02, 0x43},  // F10
    {11, 2, 0x02, 0x44},  // F11
    {12, 2, 0x02, 0x45},  // F12
    {14, 2, 0x02, 0x46},  // Print Screen
    {15, 2, 0x02, 0x47},  // Scroll Lock
    {16, 2, 0x02, 0x48},  // Pause
    {17, 6, 0xA2, 1},     // G1
    {18, 6, 0xA2, 2},     // G2
    {19, 6, 0xA2, 3},     // G3
    {20, 6, 0xA2, 4},     // G4
    {21, 2, 0x02, 0x35},  // `
    {22, 2, 0x02, 0x1E},  // 1
    {23, 2, 0x02, 0x1F},  // 2
    {24, 2, 0x02, 0x20},  // 3
    {25, 2, 0x02, 0x21},  // 4
    {26, 2, 0x02, 0x22},  // 5
    {27, 2, 0x02, 0x23},  // 6
    {28, 2, 0x02, 0x24},  // 7
    {29, 2, 0x02, 0x25},  // 8
    {30, 2, 0x02, 0x26},  // 9
    {31, 2, 0x02, 0x27},  // 0
    {32, 2, 0x02, 0x2D},  // -
    {33, 2, 0x02, 0x2E},  // =
    {34, 2, 0x02, 0x2A},  // Backspace
    {35, 2, 0x02, 0x49},  // Insert
    {36, 2, 0x02, 0x4A},  // Home
    {37, 2, 0x02, 0x4B},  // Page Up
    {38, 2, 0x02, 0x53},  // Num Lock
    {39, 2, 0x02, 0x54},  // Num /
    {40, 2, 0x02, 0x55},  // Num *
    {41, 2, 0x02, 0x56},  // Num -
    {42, 2, 0x02, 0x2B},  // Tab
    {43, 2, 0x02, 0x14},  // Q
    {44, 2, 0x02, 0x1A},  // W
    {45, 2, 0x02, 0x08},  // E
    {46, 2, 0x02, 0x15},  // R
    {47, 2, 0x02, 0x17},  // T
    {48, 2, 0x02, 0x1C},  // Y
    {49, 2, 0x02, 0x18},  // U
    {50, 2, 0x02, 0x0C},  // I
    {51, 2, 0x02, 0x12},  // O
    {52, 2, 0x02, 0x13},  // P
    {53, 2, 0x02, 0x2F},  // [
    {54, 2, 0x02, 0x30},  // ]
    {55, 2, 0x02, 0x31},  // Backslash
    {56, 2, 0x02, 0x4C},  // Delete
    {57, 2, 0x02, 0x4D},  // End
    {58, 2, 0x02, 0x4E},  // Page Down
    {59, 2, 0x02, 0x5F},  // Num 7
    {60, 2, 0x02, 0x60},  // Num 8
    {61, 2, 0x02, 0x61},  // Num 9
    {62, 2, 0x02, 0x57},  // Num +
    {63, 2, 0x02, 0x39},  // Caps Lock
    {64, 2, 0x02, 0x04},  // A
    {65, 2, 0x02, 0x16},  // S
    {66, 2, 0x02, 0x07},  // D
    {67, 2, 0x02, 0x09},  // F
    {68, 2, 0x02, 0x0A},  // G
    {69, 2, 0x02, 0x0B},  // H
    {70, 2, 0x02, 0x0D},  // J
    {71, 2, 0x02, 0x0E},  // K
    {72, 2, 0x02, 0x0F},  // L
    {73, 2, 0x02, 0x33},  // ;
    {74, 2, 0x02, 0x34},  // '
    {75, 6, 0xA2, 5},     // G5
    {76, 2, 0x02, 0x28},  // Enter
    {77, 6, 0xA2, 6},     // G6
    {78, 6, 0xA2, 7},     // G7
    {79, 6, 0xA2, 8},     // G8
    {80, 2, 0x02, 0x5C},  // Num 4
    {81, 2, 0x02, 0x5D},  // Num 5
    {82, 2, 0x02, 0x5E},  // Num 6
    {84, 2, 0x01, 0x02},  // Left Shift
    {85, 2, 0x02, 0x64},  // K45 (ISO key beside left Shift)
    {86, 2, 0x02, 0x1D},  // Z
    {87, 2, 0x02, 0x1B},  // X
    {88, 2, 0x02, 0x06},  // C
    {89, 2, 0x02, 0x19},  // V
    {90, 2, 0x02, 0x05},  // B
    {91, 2, 0x02, 0x11},  // N
    {92, 2, 0x02, 0x10},  // M
    {93, 2, 0x02, 0x36},  // ,
    {94, 2, 0x02, 0x37},  // .
    {95, 2, 0x02, 0x38},  // /
    {96, 2, 0x02, 0x87},  // K56
    {97, 2, 0x01, 0x20},  // Right Shift
    {99, 2, 0x02, 0x52},  // Up
    {101, 2, 0x02, 0x59}, // Num 1
    {102, 2, 0x02, 0x5A}, // Num 2
    {103, 2, 0x02, 0x5B}, // Num 3
    {104, 2, 0x02, 0x58}, // Num Enter
    {105, 2, 0x01, 0x01}, // Left Ctrl
    {106, 2, 0x01, 0x08}, // Left Win
    {107, 2, 0x01, 0x04}, // Left Alt
    {108, 2, 0x02, 0x2C}, // Space
    {109, 2, 0x01, 0x40}, // Right Alt
    {111, 2, 0x02, 0x65}, // App
    {113, 2, 0x01, 0x10}, // Right Ctrl
    {116, 2, 0x01, 0x80}, // Right Win
    {119, 2, 0x02, 0x50}, // Left
    {120, 2, 0x02, 0x51}, // Down
    {121, 2, 0x02, 0x4F}, // Right
    {123, 2, 0x02, 0x62}, // Num 0
    {124, 2, 0x02, 0x63}, // Num .
    {125, 6, 0xA2, 9},    // G9
    // The 128-key model's two extra keys: Mute and Play/Pause (consumer usages).
    {126, 3, 0xE2, 0x00},
    {127, 3, 0xCD, 0x00},
};

constexpr uint8_t kFillerByte = 0xFF; // bytes after the last entry of a 512-byte map

} // namespace

std::vector<uint8_t> BuildFactoryKeyMap(const VirtualKeyboardConfig& config) {
    std::vector<uint8_t> map(config.keyMapSize, 0);
    for (size_t i = size_t(config.keyCount) * 3; i < map.size(); ++i)
        map[i] = kFillerByte;
    for (const auto& e : kFactoryEntries) {
        size_t at = size_t(e.position) * 3;
        if (e.position >= config.keyCount || at + 3 > map.size())
            continue;
        map[at] = e.kind;
        map[at + 1] = e.sub;
        map[at + 2] = e.code;
    }
    return map;
}

} // namespace qelvar
