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

// The same, for a page the user asked for: empty when it opened, otherwise the text that says
// what failed (a local page that does not exist, or nothing that could open it).
std::string OpenPageFailure(const std::string& pathOrUrl);

} // namespace qelvar
