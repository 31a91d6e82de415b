// The physical keys of a Linux keyboard by their evdev code (the kernel's KEY_* numbers, which
// X11 and Wayland pass on as keycode = evdev code + 8) and the KeyCode of the same key. The
// translation follows the key's place on the keyboard, not the character the layout gives it.
#pragma once

#include "model/key_tables.h"

#include <cstdint>
#include <span>

namespace qelvar {

// The offset between an XKB keycode (QKeyEvent::nativeScanCode under X11 and Wayland) and the
// evdev code of the same key.
constexpr uint32_t kXkbKeycodeOffset = 8;

struct EvdevKey {
    uint16_t evdevCode;
    KeyCode keyCode;
};

// Every evdev code the table knows, in ascending order.
std::span<const EvdevKey> EvdevKeys();

// The KeyCode of an evdev key code; 0 for keys the key tables do not hold.
KeyCode KeyCodeFromEvdev(uint32_t evdevCode);

} // namespace qelvar
