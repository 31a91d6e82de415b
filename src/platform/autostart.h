// Starting the program at log-in: an entry "qelvar.desktop" in the user's XDG autostart folder
// that runs the program with "--start", so that it starts hidden in the notification area.
// The user's choice is also kept in the settings (section "PROFILES", "StartAtLogIn").
#pragma once

#include <string>

namespace qelvar {

inline constexpr const char* kStartAtLogInValue = "StartAtLogIn";

// ConfigHome() + "/autostart/qelvar.desktop".
std::string AutostartFile();

// `argument` written as one argument of a desktop entry's Exec key: quoted when it holds a
// character the key reserves, with '%' doubled and the key's string escapes applied.
std::string DesktopExecArgument(const std::string& argument);

// The text of the entry that starts `program` with "--start".
std::string AutostartEntryText(const std::string& program);

// Whether the entry exists and is switched on: a desktop's own start-up settings switch an
// entry off with "Hidden=true" or "X-GNOME-Autostart-enabled=false".
bool AutostartEnabled();

// Writes the entry for `program` (creating the folder) or removes it, and records the choice
// in the settings. False when the file cannot be written or removed; the choice is then not
// recorded.
bool SetAutostart(bool enabled, const std::string& program);

// At start: an entry that is switched on is written again when it no longer starts `program`
// (the program has moved), and the recorded choice follows the entry, which the user may
// have removed or switched off in the desktop's own settings meanwhile.
void RefreshAutostart(const std::string& program);

} // namespace qelvar
