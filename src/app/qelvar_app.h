// CQelvarApp: the program's entry and exit. It computes the paths, handles the switches and
// the single-instance rule, starts the companion program, sets up the demo mode's virtual
// keyboard when asked, and runs the main window until the program is told to end.
#pragma once

namespace qelvar {

class CQelvarApp {
public:
    // Runs the whole program; returns the process exit status.
    int Run(int argc, char** argv);
};

} // namespace qelvar
