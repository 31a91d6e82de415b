// Runs the built qelvarctl, or any command, and captures its exit status and output.
#pragma once

#include <string>
#include <vector>

namespace qelvar::test {

struct CtlResult {
    int status = -1;    // exit status, -1 when it did not exit normally
    std::string output; // standard output and standard error together
};

// `args` is passed through the shell as it stands.
CtlResult RunCtl(const std::string& args);
// Runs `command` with the shell.
CtlResult RunShell(const std::string& command);

// The lines of text that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix);

} // namespace qelvar::test
