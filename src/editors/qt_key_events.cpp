/*
 * Turns a Qt key event into plain data for key capture, preferring the scan code over the key
 * symbol. KeyEventDataOf copies the event's scan code, transition, repetition and timestamp, and
 * asks KeyCodeFromQtKey for a key only when the scan code is zero. That lookup goes through two
 * constant tables, because Qt gives a number pad key and its twin in the main block the same
 * symbol and tells them apart by a modifier. No state is kept between events.
 */
#include "editors/qt_key_events.h"

#include <QKeyEvent>

#include <algorithm>

namespace qelvar {
namespace {

// One table entry. Several symbols may share a code, as Qt::Key_Tab and Qt::Key_Backtab do with
// 0x00F, so a code does not lead back to a single symbol.
struct SymbolKey {
    int qtKey;
    KeyCode code;
};

// Keys away from the number pad.
constexpr SymbolKey kMainKeys[] = {
    {Qt::Key_Escape, 0x001},
    {Qt::Key_1, 0x002},
    {Qt::Key_2, 0x003},
    {Qt::Key_3, 0x004},
    {Qt::Key_4, 0x005},
    {Qt::Key_5, 0x006},
    {Qt::Key_6, 0x007},
    {Qt::Key_7, 0x008},
    {Qt::Key_8, 0x009},
    {Qt::Key_9, 0x00A},
    {Qt::Key_0, 0x00B},
    {Qt::Key_Minus, 0x00C},
    {Qt::Key_Equal, 0x00D},
    {Qt::Key_Backspace, 0x00E},
    {Qt::Key_Tab, 0x00F},
    {Qt::Key_Backtab, 0x00F},
    {Qt::Key_Q, 0x010},
    {Qt::Key_W, 0x011},
    {Qt::Key_E, 0x012},
    {Qt::Key_R, 0x013},
    {Qt::Key_T, 0x014},
    {Qt::Key_Y, 0x015},
    {Qt::Key_U, 0x016},
    {Qt::Key_I, 0x017},
    {Qt::Key_O, 0x018},
    {Qt::Key_P, 0x019},
    {Qt::Key_BracketLeft, 0x01A},
    {Qt::Key_BracketRight, 0x01B},
    {Qt::Key_Return, 0x01C},
    {Qt::Key_Control, 0x01D},
    {Qt::Key_A, 0x01E},
    {Qt::Key_S, 0x01F},
    {Qt::Key_D, 0x020},
    {Qt::Key_F, 0x021},
    {Qt::Key_G, 0x022},
    {Qt::Key_H, 0x023},
    {Qt::Key_J, 0x024},
    {Qt::Key_K, 0x025},
    {Qt::Key_L, 0x026},
    {Qt::Key_Semicolon, 0x027},
    {Qt::Key_Apostrophe, 0x028},
    {Qt::Key_QuoteLeft, 0x029},
    {Qt::Key_Shift, 0x02A},
    {Qt::Key_Backslash, 0x02B},
    {Qt::Key_Z, 0x02C},
    {Qt::Key_X, 0x02D},
    {Qt::Key_C, 0x02E},
    {Qt::Key_V, 0x02F},
    {Qt::Key_B, 0x030},
    {Qt::Key_N, 0x031},
    {Qt::Key_M, 0x032},
    {Qt::Key_Comma, 0x033},
    {Qt::Key_Period, 0x034},
    {Qt::Key_Slash, 0x035},
    {Qt::Key_Alt, 0x038},
    {Qt::Key_Space, 0x039},
    {Qt::Key_CapsLock, 0x03A},
    {Qt::Key_F1, 0x03B},
    {Qt::Key_F2, 0x03C},
    {Qt::Key_F3, 0x03D},
    {Qt::Key_F4, 0x03E},
    {Qt::Key_F5, 0x03F},
    {Qt::Key_F6, 0x040},
    {Qt::Key_F7, 0x041},
    {Qt::Key_F8, 0x042},
    {Qt::Key_F9, 0x043},
    {Qt::Key_F10, 0x044},
    {Qt::Key_Pause, 0x045},
    {Qt::Key_ScrollLock, 0x046},
    {Qt::Key_F11, 0x057},
    {Qt::Key_F12, 0x058},
    {Qt::Key_F13, 0x064},
    {Qt::Key_AltGr, 0x138},
    {Qt::Key_Print, 0x137},
    {Qt::Key_NumLock, 0x145},
    {Qt::Key_Home, 0x147},
    {Qt::Key_Up, 0x148},
    {Qt::Key_PageUp, 0x149},
    {Qt::Key_Left, 0x14B},
    {Qt::Key_Right, 0x14D},
    {Qt::Key_End, 0x14F},
    {Qt::Key_Down, 0x150},
    {Qt::Key_PageDown, 0x151},
    {Qt::Key_Insert, 0x152},
    {Qt::Key_Delete, 0x153},
    {Qt::Key_Meta, 0x15B},
    {Qt::Key_Super_L, 0x15B},
    {Qt::Key_Super_R, 0x15C},
    {Qt::Key_Menu, 0x15D},
    {Qt::Key_PowerOff, 0x15E},
    {Qt::Key_Sleep, 0x15F},
    {Qt::Key_WakeUp, 0x163},
    // Media keys
    {Qt::Key_VolumeMute, 0x120},
    {Qt::Key_VolumeDown, 0x12E},
    {Qt::Key_VolumeUp, 0x130},
    {Qt::Key_MediaTogglePlayPause, 0x122},
    {Qt::Key_MediaPlay, 0x122},
    {Qt::Key_MediaStop, 0x124},
    {Qt::Key_MediaPrevious, 0x110},
    {Qt::Key_MediaNext, 0x119},
    {Qt::Key_HomePage, 0x132},
    {Qt::Key_Refresh, 0x167},
    {Qt::Key_Stop, 0x168},
    {Qt::Key_Back, 0x16A},
    {Qt::Key_Forward, 0x169},
    {Qt::Key_Favorites, 0x166},
    {Qt::Key_Search, 0x165},
    {Qt::Key_Explorer, 0x16B},
    {Qt::Key_Calculator, 0x121},
    {Qt::Key_LaunchMail, 0x16C},
    {Qt::Key_LaunchMedia, 0x16D},
};

// The number pad, as Qt reports it with the keypad modifier.
constexpr SymbolKey kPadKeys[] = {
    {Qt::Key_7, 0x047},      {Qt::Key_Home, 0x047},     {Qt::Key_8, 0x048},
    {Qt::Key_Up, 0x048},     {Qt::Key_9, 0x049},        {Qt::Key_PageUp, 0x049},
    {Qt::Key_Minus, 0x04A},  {Qt::Key_4, 0x04B},        {Qt::Key_Left, 0x04B},
    {Qt::Key_5, 0x04C},      {Qt::Key_Clear, 0x04C},    {Qt::Key_6, 0x04D},
    {Qt::Key_Right, 0x04D},  {Qt::Key_Plus, 0x04E},     {Qt::Key_1, 0x04F},
    {Qt::Key_End, 0x04F},    {Qt::Key_2, 0x050},        {Qt::Key_Down, 0x050},
    {Qt::Key_3, 0x051},      {Qt::Key_PageDown, 0x051}, {Qt::Key_0, 0x052},
    {Qt::Key_Insert, 0x052}, {Qt::Key_Period, 0x053},   {Qt::Key_Comma, 0x053},
    {Qt::Key_Delete, 0x053}, {Qt::Key_Asterisk, 0x037}, {Qt::Key_Slash, 0x135},
    {Qt::Key_Enter, 0x11C},
};

// Scans linearly and takes the first match, so the tables need no sorting, but a second entry for
// the same symbol within one table would never be reached. Gives kNoKey when the symbol is absent.
KeyCode Find(const SymbolKey* begin, const SymbolKey* end, int qtKey) {
    auto it = std::find_if(begin, end, [qtKey](const SymbolKey& k) { return k.qtKey == qtKey; });
    return it == end ? kNoKey : it->code;
}

} // namespace

// The modifier picks the table: Qt::Key_7 gives 0x047 with the keypad modifier and 0x008 without
// it, and Qt::Key_Home gives 0x047 or 0x147 in the same way.
KeyCode KeyCodeFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Qt reports the letters of a shifted key in upper case already; the keypad Enter comes
    // with or without the keypad modifier.
    if (modifiers.testFlag(Qt::KeypadModifier) || qtKey == Qt::Key_Enter) {
        // The test relies on kNoKey being zero. A symbol the pad table lacks falls through to the
        // main table, so Qt::Key_Equal with the keypad modifier still gives 0x00D.
        if (KeyCode pad = Find(std::begin(kPadKeys), std::end(kPadKeys), qtKey))
            return pad;
    }
    // Qt::Key_Enter has no entry here, which is why the condition above sends it to the pad table
    // even without the modifier.
    return Find(std::begin(kMainKeys), std::end(kMainKeys), qtKey);
}

// Reads the event without accepting or ignoring it; that stays with the caller.
KeyEventData KeyEventDataOf(const QKeyEvent& event) {
    KeyEventData data;
    data.nativeScanCode = event.nativeScanCode();
    // A scan code names the physical key whatever the layout, so the symbol is only the fallback.
    // When a scan code is present, symbolKey keeps its default value.
    if (data.nativeScanCode == 0)
        data.symbolKey = KeyCodeFromQtKey(event.key(), event.modifiers());
    // Any type other than KeyRelease counts as a press, so callers should pass key press and
    // release events only.
    data.transition =
        event.type() == QEvent::KeyRelease ? KeyTransition::Release : KeyTransition::Press;
    data.autoRepeat = event.isAutoRepeat();
    data.timestamp = event.timestamp();
    return data;
}

} // namespace qelvar
