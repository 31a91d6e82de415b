// qelvarctl: the keyboard's configuration from the command line.
#include "ctl/ctl.h"

#include "device/command_protocol.h"
#include "device/keyboard_discovery.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/user_prompts.h"
#include "virtualkb/virtual_data_folder.h"
#include "virtualkb/virtual_hid_transport.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

using namespace qelvar;
using qelvar::ctl::Command;
using qelvar::ctl::Commands;
using qelvar::ctl::Context;
using qelvar::ctl::InstallConsolePrompts;
using qelvar::ctl::kExitFailure;
using qelvar::ctl::kExitOk;
using qelvar::ctl::kExitUsage;

namespace {

void PrintUsage(std::ostream& out) {
    out << "Usage: qelvarctl [OPTIONS] COMMAND [ARGS]\n"
           "\n"
           "Reads and changes the configuration of a Z713RGB V2 keyboard.\n"
           "\n"
           "Options:\n"
           "  --virtual[=126|128]    use the built-in virtual keyboard (126-key model by default)\n"
           "  --virtual-state=FILE   keep the virtual keyboard's memory in FILE\n"
           "  --trace                print every report sent ('>') and received ('<')\n"
           "  --yes                  answer Yes to every question\n"
           "  --help                 show this help; COMMAND --help shows a command's help\n"
           "\n"
           "Commands:\n";
    // The list is taken from Commands(), so a command added there appears in the help without a
    // change here.
    for (const auto& c : Commands()) {
        std::string line = std::string("  ") + c.name + " " + c.synopsis;
        out << line << "\n";
    }
}

void PrintCommandHelp(std::ostream& out, const Command& c) {
    out << "Usage: qelvarctl [OPTIONS] " << c.name << " " << c.synopsis << "\n\n" << c.help << "\n";
}

// Gives one line per report, such as "> 04 1f". The line is built in full and written to standard
// output, among the command's own results. Each byte needs three characters and a terminator,
// which is the size of buf.
void TraceReport(char direction, const uint8_t* report, size_t length) {
    std::string line(1, direction);
    char buf[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, " %02x", report[i]);
        line += buf;
    }
    std::cout << line << "\n";
}

} // namespace

int main(int argc, char** argv) {
    InitPaths();
    Context ctx;
    ctx.out = &std::cout;
    ctx.err = &std::cerr;
    std::string virtualModel, statePath, commandName;
    bool help = false;

    // The options handled here are recognised anywhere on the line, also after the command, so no
    // command ever sees them. Anything else that starts with a dash is passed on in ctx.args. The
    // first word without a dash is the command, so a command's own options must follow it: in
    // "--speed 3 lighting" the command would be "3".
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--virtual" || a == "--virtual=126") {
            ctx.virtualMode = true;
            virtualModel = "126";
        } else if (a == "--virtual=128") {
            ctx.virtualMode = true;
            virtualModel = "128";
        } else if (a.rfind("--virtual=", 0) == 0) {
            // Comes after the tests for the exact forms, so only a model other than 126 or 128
            // gets here.
            std::cerr << "qelvarctl: unknown virtual keyboard model '" << a.substr(10)
                      << "' (use 126 or 128)\n";
            return kExitUsage;
        } else if (a.rfind("--virtual-state=", 0) == 0) {
            // 16 is the length of "--virtual-state=". The option switches to the virtual keyboard
            // by itself and picks the 126-key model only if none was chosen yet, so it can stand
            // before or after --virtual=128.
            statePath = a.substr(16);
            ctx.virtualMode = true;
            if (virtualModel.empty())
                virtualModel = "126";
        } else if (a == "--trace") {
            ctx.trace = true;
        } else if (a == "--yes" || a == "-y") {
            ctx.yes = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (commandName.empty() && a.rfind("-", 0) != 0) {
            commandName = a;
        } else {
            ctx.args.push_back(a);
        }
    }

    if (commandName.empty()) {
        // Help that was asked for is a result and goes to standard output with success; a missing
        // command is a mistake and goes to standard error.
        PrintUsage(help ? std::cout : std::cerr);
        return help ? kExitOk : kExitUsage;
    }
    const Command* command = nullptr;
    for (const auto& c : Commands())
        if (commandName == c.name)
            command = &c;
    if (!command) {
        std::cerr << "qelvarctl: unknown command '" << commandName << "'\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    // Answered before a transport is set up, so a command's help needs no keyboard and opens no
    // state file.
    if (help) {
        PrintCommandHelp(std::cout, *command);
        return kExitOk;
    }

    // Without its language file every message would read "#Error": say why, once.
    if (const std::string problem = LanguageFileProblem(); !problem.empty())
        std::cerr << "qelvarctl: " << ctl::Printable(problem) << "\n";

    // Both live until main returns, because SetHidTransport() is given only a raw pointer: the
    // transport must outlast its use by the command and by the disconnect below.
    std::unique_ptr<VirtualHidTransport> virtualTransport;
    std::unique_ptr<VirtualDataFolder> virtualData;
    if (ctx.virtualMode) {
        virtualTransport = std::make_unique<VirtualHidTransport>();
        auto keyboard = virtualTransport->AddKeyboard(virtualModel == "128"
                                                          ? VirtualKeyboardConfig::Model128()
                                                          : VirtualKeyboardConfig::Model126());
        // A run that ends soon keeps the state file for itself, so that its reads and writes
        // are one step for every other run; a watch shares it command by command.
        const StateFileSharing sharing =
            command->longRunning ? StateFileSharing::kPerCommand : StateFileSharing::kLockedForRun;
        std::string error;
        // This failure returns before the transport is installed, so no pointer to it is left
        // behind when it is destroyed.
        if (!statePath.empty() && !keyboard->AttachStateFile(statePath, &error, sharing)) {
            std::cerr << "qelvarctl: " << ctl::Printable(error) << "\n";
            return kExitFailure;
        }
        // The virtual keyboard's working files are its own, never the real keyboard's.
        virtualData = std::make_unique<VirtualDataFolder>(statePath);
        SetHidTransport(virtualTransport.get());
    }
    if (ctx.trace)
        SetReportTrace(TraceReport);
    // Comes after the parsing, as the prompts work with ctx and its --yes setting.
    InstallConsolePrompts(ctx);

    int status = command->run(ctx);

    // The order matters: the trace and the prompts go first, then the command channel is closed
    // while its transport is still installed, and only then is the transport taken away. The
    // virtual data folder goes last, when nothing is connected any more.
    SetReportTrace(nullptr);
    SetUserPrompts(nullptr);
    DisconnectCommandChannel();
    SetHidTransport(nullptr);
    virtualData.reset();
    // The command's own status becomes the exit status, which is how the 0, 1 and 2 of diff reach
    // the shell.
    return status;
}
