/*
 * Runs a command through popen and collects its output and exit status.
 */
#include "support/run_ctl.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace qelvar::test {

CtlResult RunCtl(const std::string& args) {
    return RunShell(std::string(QELVAR_PROGRAM_DIR) + "/qelvarctl " + args);
}

CtlResult RunShell(const std::string& command) {
    // The braces make the redirection cover the whole command: for "a; b" the errors of a are
    // captured as well as those of b.
    const std::string cmd = "{ " + command + "; } 2>&1";
    CtlResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

} // namespace qelvar::test
