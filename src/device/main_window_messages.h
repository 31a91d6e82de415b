// The main window's private messages, timers and tray icons that the device threads and other
// instances use, each number named once. A message carries its MessageWord, a four-letter code
// as a 32-bit word parameter; the window ignores a message whose word does not match.
#pragma once

#include <cstdint>

namespace qelvar {

constexpr uint32_t kMsgProf = 0x5452;      // keyboard arrived: load its configuration (sent)
constexpr uint32_t kWordProf = 0x50524F46; // "PROF"
constexpr uint32_t kMsgRemoved = 0x4753;   // keyboard removed: close the editors (sent)
constexpr uint32_t kWordRemoved = 0;
constexpr uint32_t kMsgOpen = 0x5350;      // show the main window (posted)
constexpr uint32_t kWordOpen = 0x4F50454E; // "OPEN"
constexpr uint32_t kMsgKill = 0x4D4B;      // orderly shutdown, from another instance
constexpr uint32_t kWordKill = 0x4C4C494B; // "KILL", its letters stored the other way round
constexpr uint32_t kMsgInit = 0x4D4E;      // the window hides itself after initialisation
constexpr uint32_t kWordInit = 0x494E4954; // "INIT"
constexpr uint32_t kMsgLang = 0x5041;      // apply the language
constexpr uint32_t kWordLang = 0x4C414E47; // "LANG"

// Timers of the main window.
constexpr uint32_t kTimerBusy = 1050;     // progress picture while Apply writes
constexpr uint32_t kTimerLighting = 1051; // re-read the lighting after a keyboard change
constexpr uint32_t kTimerPreview = 1052;  // lighting preview step
constexpr uint32_t kTimerProfile = 1053;  // follow a profile change made on the keyboard

// Tray icons (resource ids) and the modes of SetTrayIcon.
constexpr int kIconNoKeyboard = 128;
constexpr int kIconConnected = 141;
constexpr int kIconSignalled = 142;
constexpr int kTrayModeConnection = 0; // icon != 0: show and remember it; 0: the remembered one
constexpr int kTrayModeSignalled = 1;  // show the signalled icon

// The language text shown when the factory key map cannot be read at an arrival.
constexpr const char* kTextDefaultMatrixPrompt = "MAIN_DEFAULT_MATRIX_PROMPT";

} // namespace qelvar
