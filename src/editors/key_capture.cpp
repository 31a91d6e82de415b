#include "editors/key_capture.h"

#include "model/evdev_keys.h"
#include "model/key_description.h"

#include <algorithm>

namespace qelvar {
namespace {

constexpr KeyCode kPrintScreen = 0x137;
// Left and right Super and the menu key.
constexpr KeyCode kDesktopKeys[] = {0x15B, 0x15C, 0x15D};

} // namespace

KeyCode TranslateKeyEvent(const KeyEventData& event) {
    if (event.nativeScanCode == 0)
        return event.symbolKey;
    if (event.nativeScanCode < kXkbKeycodeOffset)
        return kNoKey;
    return KeyCodeFromEvdev(event.nativeScanCode - kXkbKeycodeOffset);
}

bool IsMediaKey(KeyCode code) {
    return std::find(std::begin(MediaKeyCodes), std::end(MediaKeyCodes), code) !=
           std::end(MediaKeyCodes);
}

bool TakenWhileGrabbed(KeyCode code) {
    return code != kNoKey && !IsMediaKey(code);
}

CaptureDecision DecideCapture(const KeyEventData& event, KeyChoice choice) {
    const KeyCode key = TranslateKeyEvent(event);
    if (!TakenWhileGrabbed(key))
        return {CaptureVerdict::PassOn, key};
    if (event.autoRepeat)
        return {CaptureVerdict::Swallow, key};
    const bool desktopKey =
        std::find(std::begin(kDesktopKeys), std::end(kDesktopKeys), key) != std::end(kDesktopKeys);
    const bool counts =
        desktopKey || (choice == KeyChoice::Keyboard &&
                       (event.transition == KeyTransition::Press || key == kPrintScreen));
    return {counts ? CaptureVerdict::Capture : CaptureVerdict::Swallow, key};
}

} // namespace qelvar
