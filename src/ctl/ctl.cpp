/*
 * Holds the command table and the helpers that commands share for errors, connecting, parsing and
 * output. Command files add their entries through RegisterCommand while static objects are
 * initialised, and Commands hands the filled table out. The failure helpers write the reason to
 * ctx.err and return the exit status, so a command can return their result directly.
 * ConsolePrompts counts the messages it shows in ctx.told, and FailUnlessTold compares that count
 * to avoid explaining one failure twice.
 */
#include "ctl/ctl.h"

#include "device/command_protocol.h"
#include "device/keyboard_discovery.h"

#include "device/device_state.h"
#include "platform/user_prompts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace qelvar::ctl {

// The table is created on first use, so commands can register from other files' static
// initialisers in whatever order those run. A plain global could still be unconstructed then.
static std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

bool RegisterCommand(const Command& command) {
    Table().push_back(command);
    // The result only gives QELVAR_CTL_COMMAND a variable to initialise, which is what makes the
    // call run.
    return true;
}

const std::vector<Command>& Commands() {
    return Table();
}

int Fail(Context& ctx, const std::string& message) {
    *ctx.err << "qelvarctl: " << Printable(message) << "\n";
    return kExitFailure;
}

int FailUnlessTold(Context& ctx, int toldBefore, const std::string& message) {
    // With toldBefore 0 and one message shown since, told is 1 and only the status is returned.
    if (ctx.told != toldBefore)
        return kExitFailure;
    return Fail(ctx, message);
}

int UsageError(Context& ctx, const std::string& message) {
    *ctx.err << "qelvarctl: " << Printable(message) << "\n";
    return kExitUsage;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    // remove moves the kept arguments forward in their order and erase cuts the tail: "--json x
    // --json" becomes "x".
    const auto kept = std::remove(args.begin(), args.end(), flag);
    const bool found = kept != args.end();
    args.erase(kept, args.end());
    return found;
}

int FailResult(Context& ctx, const std::string& what, int result) {
    return Fail(ctx, what + " failed: " + ResultName(result));
}

bool ConnectKeyboard(Context& ctx) {
    DiscoveryOutcome outcome = ConnectCommandChannel();
    switch (outcome.result) {
    case DiscoveryResult::Connected:
        return true;
    case DiscoveryResult::AccessDenied:
        Fail(ctx, AccessDeniedMessage(outcome.deniedPath));
        return false;
    case DiscoveryResult::EnumerationFailed:
        Fail(ctx, "the HID interfaces of this computer cannot be listed");
        return false;
    case DiscoveryResult::NotFound:
        break;
    }
    Fail(ctx, "no keyboard: no supported keyboard is plugged in");
    return false;
}

bool ConnectForConfiguration(Context& ctx) {
    if (!ConnectKeyboard(ctx))
        return false;
    const ArrivalReads reads = ReadArrivalFacts();
    // Checked first, so when both reads fail only the key map is named.
    if (reads.defaultKeyMap != RESULT_OK) {
        FailResult(ctx, "reading the factory key map", reads.defaultKeyMap);
        return false;
    }
    if (reads.stateBlock != RESULT_OK) {
        FailResult(ctx, "reading the device state block", reads.stateBlock);
        return false;
    }
    return true;
}

namespace {

class ConsolePrompts final : public UserPrompts {
public:
    explicit ConsolePrompts(Context& ctx) : ctx_(ctx) {}
    void ShowMessage(const std::string& text, bool) override {
        *ctx_.err << Printable(text, true) << "\n";
        // Only messages count, not questions: a question alone does not explain a failure.
        ++ctx_.told;
    }
    // Never waits for input: the question is printed together with the answer taken from ctx.yes.
    bool AskYesNo(const std::string& text) override {
        *ctx_.err << Printable(text, true)
                  << (ctx_.yes ? " [Yes: --yes]" : " [No: use --yes to answer Yes]") << "\n";
        return ctx_.yes;
    }

private:
    // Held by reference, so the context must outlive the installed prompts.
    Context& ctx_;
};

} // namespace

void InstallConsolePrompts(Context& ctx) {
    static std::unique_ptr<ConsolePrompts> prompts;
    // Unregistered first, because the assignment below destroys the previous object and the core
    // would be left pointing at it.
    SetUserPrompts(nullptr);
    prompts = std::make_unique<ConsolePrompts>(ctx);
    SetUserPrompts(prompts.get());
}

bool ParseNumber(const std::string& text, long min, long max, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    // "12x" stops at the x and is refused. `value` is written only on success.
    if (!end || *end != '\0' || v < min || v > max)
        return false;
    value = v;
    return true;
}

std::string Printable(const std::string& text, bool keepLayout) {
    std::string out;
    out.reserve(text.size());
    char escape[8];
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = uint8_t(text[i]);
        if ((c < 0x20 && !(keepLayout && (c == '\n' || c == '\t'))) || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            // Bytes outside the control ranges pass unchanged, so other UTF-8 text stays readable.
            out += escape;
        } else if (c == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80 &&
                   uint8_t(text[i + 1]) <= 0x9F) {
            // U+0080..U+009F in UTF-8: the C1 controls (CSI among them).
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(uint8_t(text[++i])));
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool ParseRgb(const std::string& text, unsigned char rgb[3]) {
    int r = 0, g = 0, b = 0;
    char extra = 0;
    // The extra %c catches trailing text: "1,2,3x" converts four items and "1,2" two, so only
    // exactly three pass.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &extra) != 3)
        return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return false;
    rgb[0] = static_cast<unsigned char>(r);
    rgb[1] = static_cast<unsigned char>(g);
    rgb[2] = static_cast<unsigned char>(b);
    return true;
}

void HexDump(std::ostream& out, const unsigned char* data, size_t length) {
    char buf[24];
    for (size_t i = 0; i < length; i += 16) {
        std::snprintf(buf, sizeof buf, "%04zx:", i);
        out << buf;
        // The last row may be short: 20 bytes give 16 at 0000 and 4 at 0010.
        for (size_t j = i; j < i + 16 && j < length; ++j) {
            std::snprintf(buf, sizeof buf, " %02x", data[j]);
            out << buf;
        }
        out << "\n";
    }
}

} // namespace qelvar::ctl
