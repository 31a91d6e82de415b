// The read-back check of writes, switched on and off from the command line as in the window.
#include "ctl/ctl.h"

#include "platform/app_settings.h"

#include <ostream>

namespace qelvar::ctl {
namespace {

// Both forms end in the printed line, which reads the setting again and does not echo the
// argument. No keyboard is contacted, so this works with none plugged in.
int RunVerifyWrites(Context& ctx) {
    if (ctx.args.size() > 1 ||
        (ctx.args.size() == 1 && ctx.args[0] != "on" && ctx.args[0] != "off"))
        return UsageError(ctx, "verify-writes takes on or off");
    // Without an argument the first test is false and nothing is stored. A failed store ends the
    // command before the state is printed.
    if (ctx.args.size() == 1 && !WriteVerifyWritesSetting(ctx.args[0] == "on"))
        return Fail(ctx, "the setting could not be stored");
    *ctx.out << "verify writes: " << (ReadVerifyWritesSetting() ? "on" : "off") << "\n";
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND("verify-writes", "[on|off]",
                   "Shows, or switches, whether what is written to the keyboard is read back and "
                   "compared (on by default). A write the keyboard did not keep then fails, "
                   "naming the part that differs. The check takes about as many exchanges as the "
                   "write itself. The window and this tool share the setting.",
                   RunVerifyWrites);

} // namespace qelvar::ctl
