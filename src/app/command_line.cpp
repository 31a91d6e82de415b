#include "app/command_line.h"

#include "platform/ascii.h"

namespace qelvar {
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (const std::string& arg : args) {
        const std::string a = AsciiLower(arg);
        if (a == "/kill" || a == "--kill") {
            cl.kill = true;
            break;
        }
        if (a == "/start" || a == "--start") {
            cl.startHidden = true;
        } else if (a == "--virtual" || a == "--virtual=126") {
            cl.virtualKeyboard = true;
            cl.virtualModel = 126;
        } else if (a == "--virtual=128") {
            cl.virtualKeyboard = true;
            cl.virtualModel = 128;
        } else if (a.rfind("--virtual-state=", 0) == 0 && arg.size() > 16) {
            cl.virtualKeyboard = true;
            cl.virtualState = arg.substr(16);
        } else {
            cl.unknown.push_back(arg);
        }
    }
    return cl;
}

} // namespace qelvar
