// The program's command line: "/Start" (start hidden in the notification area), "/Kill" (end
// the running instance), in any letter case and also spelt "--start" and "--kill", the demo
// mode's "--virtual[=126|128]" and "--virtual-state=FILE", and "--help". Qt's own options
// ("-platform xcb", "-style fusion"...) are left for Qt; anything else is an error.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qelvar {

struct CommandLine {
    bool kill = false;        // end the running instance and exit
    bool startHidden = false; // "/Start"
    bool help = false;        // print the usage and exit
    bool virtualKeyboard = false;
    int virtualModel = 126;
    std::string virtualState; // file keeping the virtual keyboard's memory
    std::vector<std::string> unknown;
};

// Arguments after the program name, processed in order; "/Kill" ends the processing, since it
// makes the program exit at once.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text: the switches and what each does.
std::string CommandLineUsage();

// What the command line decides before any window exists: with --help the usage goes to `out`
// and the exit status is 0; an unknown argument is named on `err` with the usage, status 2.
// Empty when the program is to start.
std::optional<int> EarlyExit(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

} // namespace qelvar
