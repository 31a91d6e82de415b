// Key capture without widgets: platform key events become the keyboard's KeyCodes by the
// physical key, and each event is captured, swallowed or passed on.
#include "editors/key_capture.h"
#include "editors/qt_key_events.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace qelvar {
namespace {

// Evdev 30, the A key, becomes scan code 38.
constexpr uint32_t Xkb(uint32_t evdev) {
    return evdev + 8;
}

// For many keys the expected KeyCode equals the evdev code: 30 is 0x01E and 88 is 0x058. Others
// differ, so a plain subtraction of 8 is not enough. Num Lock and Pause are easy to mix up: evdev
// 69 is 0x45, yet Num Lock expects 0x145, while 0x045 belongs to Pause at evdev 119.
TEST(KeyCaptureTest, NativeScanCodesGiveThePhysicalKey) {
    const struct {
        const char* key;
        uint32_t scanCode;
        KeyCode expected;
    } cases[] = {
        {"A", Xkb(30), 0x01E},
        {"B", Xkb(48), 0x030},
        {"1", Xkb(2), 0x002},
        {"0", Xkb(11), 0x00B},
        {"F1", Xkb(59), 0x03B},
        {"F10", Xkb(68), 0x044},
        {"F11", Xkb(87), 0x057},
        {"F12", Xkb(88), 0x058},
        {"Num 7", Xkb(71), 0x047},
        {"Num 0", Xkb(82), 0x052},
        {"Num .", Xkb(83), 0x053},
        {"Num Enter", Xkb(96), 0x11C},
        {"Num /", Xkb(98), 0x135},
        {"Num Lock", Xkb(69), 0x145},
        {"Print", Xkb(99), 0x137},
        {"Pause", Xkb(119), 0x045},
        {"left Super", Xkb(125), 0x15B},
        {"right Super", Xkb(126), 0x15C},
        {"Menu", Xkb(127), 0x15D},
        {"right Alt", Xkb(100), 0x138},
        {"right Ctrl", Xkb(97), 0x11D},
        {"right Shift", Xkb(54), 0x036},
        {"Mute", Xkb(113), 0x120},
        {"Volume up", Xkb(115), 0x130},
        {"Play/pause", Xkb(164), 0x122},
        {"unknown key", Xkb(85), kNoKey},
        {"below the XKB range", 3, kNoKey},
    };
    for (const auto& c : cases) {
        KeyEventData event;
        // The last two cases expect kNoKey although a symbol is set below, so an unknown scan code
        // must not fall back to the symbol. Scan code 3 is also less than the offset of 8, where
        // an unsigned subtraction would wrap around.
        event.nativeScanCode = c.scanCode;
        event.symbolKey = 0x02C; // what a layout would make of it: never used with a scan code
        EXPECT_EQ(TranslateKeyEvent(event), c.expected) << c.key;
    }
}

TEST(KeyCaptureTest, TheKeySymbolCountsOnlyWithoutAScanCode) {
    // On a German layout the key in the place of Y types Z: the place counts.
    QKeyEvent german(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, Xkb(21), 0, 0,
                     QStringLiteral("z"));
    // Evdev 21 is 0x015, the place of Y on a US layout; going by the symbol Z would give 0x02C.
    EXPECT_EQ(TranslateKeyEvent(KeyEventDataOf(german)), 0x015);
    // An event a program made has no scan code: its key symbol is used.
    const struct {
        // The keypad modifier separates keys that share a symbol: Key_7 gives 0x047 with it and
        // 0x008, the digit row, without it.
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyCode expected;
    } synthetic[] = {
        {Qt::Key_B, Qt::NoModifier, 0x030},         {Qt::Key_Return, Qt::NoModifier, 0x01C},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x11C}, {Qt::Key_7, Qt::KeypadModifier, 0x047},
        {Qt::Key_7, Qt::NoModifier, 0x008},         {Qt::Key_Super_R, Qt::NoModifier, 0x15C},
        {Qt::Key_Print, Qt::NoModifier, 0x137},     {Qt::Key_VolumeUp, Qt::NoModifier, 0x130},
        {Qt::Key_Launch0, Qt::NoModifier, kNoKey},
    };
    for (const auto& s : synthetic) {
        // This short constructor leaves the native scan code at 0, which sends the translation to
        // the key symbol.
        QKeyEvent event(QEvent::KeyPress, s.key, s.modifiers);
        EXPECT_EQ(TranslateKeyEvent(KeyEventDataOf(event)), s.expected) << std::hex << s.key;
    }
    // The final true marks the event as an auto-repeat; together with the release type it checks
    // that both facts survive the conversion.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, Xkb(30), 0, 0, "a", true);
    const KeyEventData data = KeyEventDataOf(repeat);
    EXPECT_EQ(data.transition, KeyTransition::Release);
    EXPECT_TRUE(data.autoRepeat);
}

// An ordinary key is captured only on a first press with the keyboard choice; its release, its
// repeats and the mouse choice swallow it. Print Screen is captured at its release as well, but
// not with the mouse choice. The Super and Menu cases capture even with the mouse choice, though a
// repeat is still swallowed. Media keys and keys without a KeyCode are passed on.
TEST(KeyCaptureTest, WhichEventsCapture) {
    using enum CaptureVerdict;
    constexpr auto press = KeyTransition::Press;
    constexpr auto release = KeyTransition::Release;
    constexpr auto keyboard = KeyChoice::Keyboard;
    constexpr auto mouse = KeyChoice::Mouse;
    const struct {
        const char* what;
        uint32_t scanCode;
        KeyTransition transition;
        bool autoRepeat;
        KeyChoice choice;
        // The decision carries the KeyCode even when the event is swallowed or passed on, so both
        // parts are compared.
        CaptureDecision expected;
    } cases[] = {
        {"a press", Xkb(30), press, false, keyboard, {Capture, 0x01E}},
        {"its release", Xkb(30), release, false, keyboard, {Swallow, 0x01E}},
        {"a repeated press", Xkb(30), press, true, keyboard, {Swallow, 0x01E}},
        {"a press with the mouse choice", Xkb(30), press, false, mouse, {Swallow, 0x01E}},
        {"Print Screen seen at its release", Xkb(99), release, false, keyboard, {Capture, 0x137}},
        {"Print Screen with the mouse choice", Xkb(99), release, false, mouse, {Swallow, 0x137}},
        {"right Super with the mouse choice", Xkb(126), press, false, mouse, {Capture, 0x15C}},
        {"the menu key's release", Xkb(127), release, false, mouse, {Capture, 0x15D}},
        {"a repeated left Super", Xkb(125), press, true, keyboard, {Swallow, 0x15B}},
        {"Mute", Xkb(113), press, false, keyboard, {PassOn, 0x120}},
        {"Volume up, repeated", Xkb(115), press, true, keyboard, {PassOn, 0x130}},
        {"a key without a KeyCode", Xkb(85), press, false, keyboard, {PassOn, kNoKey}},
    };
    for (const auto& c : cases) {
        // With kNoKey as the symbol, the code in the decision can come only from the scan code.
        KeyEventData event{c.scanCode, kNoKey, c.transition, c.autoRepeat};
        EXPECT_EQ(DecideCapture(event, c.choice), c.expected) << c.what;
    }
}

} // namespace
} // namespace qelvar
