// Starting other programs: the companion program beside the executable at start-up, and the
// help page or a web address with the desktop's default application. Nothing goes through a
// shell, and nothing started is waited for.
#pragma once

#include <string>

namespace qelvar {

// Starts the program at path when it exists and may be executed; its absence is no error.
// True when it was started.
bool StartCompanionProgram(const std::string& path);

// Opens a local file (the help page) or a web address with the desktop's default application.
bool OpenDocument(const std::string& pathOrUrl);

} // namespace qelvar
