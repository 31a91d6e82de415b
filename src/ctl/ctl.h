// The command-line tool's framework: global options, the command table and helpers shared by
// the commands. Each command lives in a file of its own and registers itself.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qelvar::ctl {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Context {
    bool trace = false;
    bool yes = false; // answer Yes to every Yes/No question
    bool virtualMode = false;
    std::vector<std::string> args; // the command's own arguments
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    int told = 0; // messages the core has shown on the error stream so far
};

struct Command {
    const char* name;
    const char* synopsis; // arguments, as shown in the usage line
    const char* help;     // what it does, one paragraph
    int (*run)(Context& ctx);
    // Runs until interrupted: the virtual keyboard's state file is then locked per command,
    // not for the whole run.
    bool longRunning = false;
};

// Adds a command to the table; used through QELVAR_CTL_COMMAND at namespace scope.
bool RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

#define QELVAR_CTL_CONCAT2(a, b) a##b
#define QELVAR_CTL_CONCAT(a, b) QELVAR_CTL_CONCAT2(a, b)
#define QELVAR_CTL_COMMAND(...)                                                                    \
    static const bool QELVAR_CTL_CONCAT(registered_, __LINE__) =                                   \
        ::qelvar::ctl::RegisterCommand(::qelvar::ctl::Command{__VA_ARGS__})

// Finds and opens the keyboard; prints why not and returns false when that fails.
bool ConnectKeyboard(Context& ctx);
// ConnectKeyboard, then the reads every arrival makes (factory key map, macro capacity), which
// the configuration commands need.
bool ConnectForConfiguration(Context& ctx);

// Messages and questions of the core go to standard error (counted in ctx.told); questions
// take the --yes answer.
void InstallConsolePrompts(Context& ctx);

// Prints "qelvarctl: <message>" on the error stream and returns kExitFailure.
int Fail(Context& ctx, const std::string& message);
// The same, unless the core has already explained the failure on the error stream since
// ctx.told was `toldBefore`: one failure, one message.
int FailUnlessTold(Context& ctx, int toldBefore, const std::string& message);
// Prints the message and returns kExitUsage, for wrong arguments.
int UsageError(Context& ctx, const std::string& message);
// The same for a failed command operation, naming its result.
int FailResult(Context& ctx, const std::string& what, int result);
// Removes every `flag` from the arguments; whether there was one.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);

// Parses a decimal or 0x-prefixed number; false when text is not one or is out of range.
bool ParseNumber(const std::string& text, long min, long max, long& value);

// Text as it may go to a terminal: control characters (C0, DEL and C1, which could move the
// cursor, retitle the window or clear lines) are written as \xNN or \u00NN escapes; line
// breaks and tabs are kept only when `keepLayout` is set.
std::string Printable(const std::string& text, bool keepLayout = false);
// Parses "R,G,B" with each number 0..255 into R, G and B; false for anything else.
bool ParseRgb(const std::string& text, unsigned char rgb[3]);

// Bytes as "xx xx xx", 16 to a line, each line led by its offset.
void HexDump(std::ostream& out, const unsigned char* data, size_t length);

} // namespace qelvar::ctl
