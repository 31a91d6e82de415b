// Key capture on the single-key page, without widgets: a key event as the platform reports it
// is translated into the keyboard's KeyCode by the physical key, and judged: captured as the
// key's new function, swallowed, or passed on.
#pragma once

#include "model/key_tables.h"

#include <cstdint>

namespace qelvar {

enum class KeyTransition { Press, Release };

// Which choice of the single-key page is checked.
enum class KeyChoice { Keyboard, Mouse };

struct KeyEventData {
    // The platform's key number: the XKB keycode (evdev code + 8) under X11 and Wayland; 0
    // when the event carries none (events made by a program).
    uint32_t nativeScanCode = 0;
    // The key the platform's key symbol names, used only when there is no scan code.
    KeyCode symbolKey = kNoKey;
    KeyTransition transition = KeyTransition::Press;
    bool autoRepeat = false;
    // The window system's time of the event in ms; 0 when unknown. A held key that repeats
    // sends its release and its next press at the same time.
    uint64_t timestamp = 0;
};

// The KeyCode of the physical key; 0 for keys the key tables do not hold.
KeyCode TranslateKeyEvent(const KeyEventData& event);

// The 18 media functions: never captured, they keep working as media keys.
bool IsMediaKey(KeyCode code);

// Whether the dialog takes a key while it holds the keyboard (capturing or recording): every
// key with a KeyCode except the media keys, which go on to the desktop.
bool TakenWhileGrabbed(KeyCode code);

enum class CaptureVerdict {
    PassOn,  // not a key the page takes (no KeyCode, or a media key)
    Swallow, // the page takes it, and it changes nothing
    Capture, // the key becomes the captured key
};

struct CaptureDecision {
    CaptureVerdict verdict = CaptureVerdict::PassOn;
    KeyCode key = kNoKey;
    bool operator==(const CaptureDecision&) const = default;
};

// A key counts at its press, Print Screen at its press or release; a repeated press never
// counts again. Only the keyboard choice captures, except for the Super and menu keys, which
// the desktop would otherwise take: they are captured whichever choice is checked.
CaptureDecision DecideCapture(const KeyEventData& event, KeyChoice choice);

} // namespace qelvar
