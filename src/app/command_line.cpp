/*
 * Sorts the program's arguments into a CommandLine and settles the cases that end the program
 * before it has a window. ParseCommandLine takes the arguments in order, tries its own switches
 * first, steps over Qt's options with the help of QtOptionOf and collects the rest in unknown.
 * EarlyExit then works from that result alone and gives an exit status, or nothing when start-up
 * goes on. Parsing prints nothing, so errors and help reach the user only through EarlyExit.
 */
#include "app/command_line.h"

#include "platform/ascii.h"

#include <ostream>

namespace qelvar {
namespace {

// Qt's own command-line options, which QApplication takes out of the arguments itself, and
// whether each is followed by a value.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"-platform", true},        {"-platformpluginpath", true},
    {"-platformtheme", true},   {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},
    {"-qwindowtitle", true},    {"-reverse", false},
    {"-session", true},         {"-style", true},
    {"-stylesheet", true},      {"-widgetcount", false},
    {"-display", true},         {"-geometry", true},
    {"-title", true},           {"-name", true},
    {"-visual", true},          {"-ncols", true},
    {"-cmap", false},           {"-nograb", false},
    {"-dograb", false},         {"-sync", false},
};

// The Qt option an argument names (also as "-option=value" and with two dashes), or null.
const QtOption* QtOptionOf(const std::string& arg) {
    // Without a '=' find gives npos and substr keeps the whole argument. "--style=fusion" is cut
    // to "--style", loses one dash and matches "-style".
    std::string name = arg.substr(0, arg.find('='));
    if (name.rfind("--", 0) == 0)
        name.erase(0, 1);
    for (const QtOption& option : kQtOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The lower-case copy serves matching only. File names and Qt options are taken from arg,
        // whose letter case must survive.
        const std::string a = AsciiLower(arg);
        if (a == "/kill" || a == "--kill") {
            cl.kill = true;
            // Arguments after the kill switch are not read, so an unknown one there is not
            // reported; one before it still is.
            break;
        }
        if (a == "/start" || a == "--start") {
            cl.startHidden = true;
        } else if (a == "--help" || a == "-h" || a == "/?" || a == "/help") {
            cl.help = true;
        } else if (a == "--virtual" || a == "--virtual=126") {
            cl.virtualKeyboard = true;
            cl.virtualModel = 126;
        } else if (a == "--virtual=128") {
            cl.virtualKeyboard = true;
            cl.virtualModel = 128;
        } else if (a.rfind("--virtual-state=", 0) == 0 && arg.size() > 16) {
            cl.virtualKeyboard = true;
            // The prefix is 16 characters long. With nothing after it the argument fails the size
            // test and ends in unknown.
            cl.virtualState = arg.substr(16);
        } else if (const QtOption* option = QtOptionOf(arg)) {
            // "-style fusion" is two arguments, so the value is skipped; "-style=fusion" carries
            // its own. When the value is missing at the end, i just passes the last index and the
            // loop stops.
            if (option->takesValue && arg.find('=') == std::string::npos)
                ++i; // its value belongs to it
        } else {
            cl.unknown.push_back(arg);
        }
    }
    return cl;
}

std::string CommandLineUsage() {
    return "Usage: qelvar [/Start] [/Kill] [--virtual[=126|128]] [--virtual-state=FILE]\n"
           "\n"
           "Configures the Korvalin Z713RGB V2 keyboard: key functions, macros, lighting,\n"
           "report rate and profiles. The program lives in the notification area.\n"
           "\n"
           "  /Start, --start         start hidden in the notification area, as at log-in\n"
           "  /Kill, --kill           end the running instance, then exit\n"
           "  --virtual[=126|128]     run against the built-in virtual keyboard (demo mode)\n"
           "  --virtual-state=FILE    keep the virtual keyboard's memory in FILE\n"
           "  -h, --help              show this help and exit\n"
           "\n"
           "Switches are accepted in any letter case. Only one instance runs per user:\n"
           "starting it again brings the running window to the front.\n";
}

std::optional<int> EarlyExit(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    // Tested before help, so "--help --foo" prints the usage on err and gives 2.
    if (!cl.unknown.empty()) {
        for (const std::string& arg : cl.unknown)
            err << "qelvar: unknown argument '" << arg << "'\n";
        err << CommandLineUsage();
        return 2;
    }
    if (cl.help) {
        out << CommandLineUsage();
        return 0;
    }
    return std::nullopt;
}

} // namespace qelvar
