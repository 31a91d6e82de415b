// The program's command line: "/Start" (start hidden in the notification area), "/Kill" (end
// the running instance), in any letter case and also spelt "--start" and "--kill", and the demo
// mode's "--virtual[=126|128]" and "--virtual-state=FILE".
#pragma once

#include <string>
#include <vector>

namespace qelvar {

struct CommandLine {
    bool kill = false;        // end the running instance and exit
    bool startHidden = false; // "/Start"
    bool virtualKeyboard = false;
    int virtualModel = 126;
    std::string virtualState; // file keeping the virtual keyboard's memory
    std::vector<std::string> unknown;
};

// Arguments after the program name, processed in order; "/Kill" ends the processing, since it
// makes the program exit at once.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace qelvar
