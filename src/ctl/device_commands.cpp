// Commands that talk to the keyboard at the level of the command protocol.
#include "ctl/ctl.h"
#include "ctl/json_output.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/lighting.h"

#include <ostream>
#include <vector>

namespace qelvar::ctl {
namespace {

// Walks all HID interfaces with a device object of its own instead of ConnectKeyboard, so it can
// list several keyboards. Each one passes two checks: MatchPath on the listed details, then
// MatchOpened on the opened device.
int RunList(Context& ctx) {
    CHidDevice probe;
    if (!probe.Enumerate())
        return Fail(ctx, "the HID interfaces of this computer cannot be listed");
    int found = 0;
    // Keeps the first path refused for lack of access, for the message after the loop.
    std::string denied;
    while (const HidInterfaceInfo* entry = probe.NextPath()) {
        if (!MatchPath(*entry))
            continue;
        if (!probe.Open(*entry, true, true, true, false)) {
            if (probe.LastOpenAccessDenied() && denied.empty())
                denied = entry->path;
            // An interface that cannot be opened is skipped, so one refusal does not hide the
            // keyboards after it.
            continue;
        }
        if (const KeyboardModel* model = MatchOpened(probe)) {
            *ctx.out << entry->path << "  " << model->name << " keyboard (" << model->keyCount
                     << " keys)\n";
            ++found;
        }
        // Closed whether or not it matched, so the same object can open the next interface.
        probe.Close();
    }
    // Access is mentioned only when nothing was found: with one keyboard listed and another
    // refused, the command succeeds without naming the refused one.
    if (found == 0 && !denied.empty())
        return Fail(ctx, AccessDeniedMessage(denied));
    if (found == 0)
        return Fail(ctx, "no keyboard: no supported keyboard is plugged in");
    return kExitOk;
}

// Connects with ConnectKeyboard alone and reads the state block itself, so it does not need the
// factory key map that ConnectForConfiguration insists on.
int RunInfo(Context& ctx) {
    const bool json = TakeFlag(ctx.args, "--json");
    if (!ctx.args.empty())
        return UsageError(ctx, "info takes only --json");
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    DeviceStateBlock block;
    int result = ReadDeviceStateBlock(block.bytes.data());
    if (result != RESULT_OK)
        return FailResult(ctx, "reading the device state block", result);
    const DeviceState& d = Device();
    // Any key count other than 128 is shown as kModel126.
    const KeyboardModel* model = d.keyCount == 128 ? &kModel128 : &kModel126;
    // The block gives the capacity in units; multiplying by kMacroCapacityUnit turns it into the
    // bytes that both output forms print.
    const int capacity = int(block.CapacityUnits()) * int(kMacroCapacityUnit);
    // JSON gives the active profile as its zero-based index only, while the text form prints both:
    // index 2 reads "3 (index 2)".
    if (json) {
        *ctx.out << DumpJson({{"model", model->name},
                              {"key_count", d.keyCount.load()},
                              {"key_map_size", d.keyMapSize.load()},
                              {"active_profile", block.ActiveProfile()},
                              {"macro_capacity", capacity},
                              {"lighting_modes", block.SupportedModes()}})
                 << "\n";
        return kExitOk;
    }
    *ctx.out << "model:            " << model->name << " keyboard\n"
             << "key count:        " << d.keyCount << "\n"
             << "key-map size:     " << d.keyMapSize << " bytes\n"
             << "active profile:   " << int(block.ActiveProfile()) + 1 << " (index "
             << int(block.ActiveProfile()) << ")\n"
             << "macro capacity:   " << capacity << " bytes\n"
             << "lighting modes:  ";
    // Cast to int below, because a stream would write a uint8_t as a character.
    for (uint8_t mode : block.SupportedModes())
        *ctx.out << " " << int(mode);
    *ctx.out << "\n";
    return kExitOk;
}

int RunReadKeyMap(Context& ctx) {
    long profile = 0;
    if (ctx.args.size() != 1 || !ParseNumber(ctx.args[0], 0, 255, profile))
        return UsageError(ctx, "read-keymap needs a profile index (0, 1 or 2)");
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    // Sized for the largest key map, as ReadKeyMap gets no buffer length; the dump below then
    // shows only the keyMapSize bytes of the connected keyboard.
    std::vector<uint8_t> map(kMaxKeyMapSize);
    int result = ReadKeyMap(map.data(), int(profile));
    if (result != RESULT_OK)
        return FailResult(ctx, "reading the key map of profile " + ctx.args[0], result);
    HexDump(*ctx.out, map.data(), size_t(Device().keyMapSize.load()));
    return kExitOk;
}

// Works like RunReadKeyMap but takes no profile, since the factory map is read by a command of its
// own.
int RunReadDefaultKeyMap(Context& ctx) {
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    std::vector<uint8_t> map(kMaxKeyMapSize);
    int result = ReadDefaultKeyMap(map.data());
    if (result != RESULT_OK)
        return FailResult(ctx, "reading the factory key map", result);
    // keyMapSize is read after connecting, so the unused rest of the buffer is not dumped.
    HexDump(*ctx.out, map.data(), size_t(Device().keyMapSize.load()));
    return kExitOk;
}

int RunBoot(Context& ctx) {
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    // Only a return of 1 counts as sent. Nothing is read back afterwards, so the message below
    // rests on the request having gone out. No question is asked first, so --yes plays no part.
    if (EnterBootMode() != 1)
        return Fail(ctx, "write failed: the boot request could not be sent");
    *ctx.out << "The keyboard is restarting into its boot loader.\n";
    return kExitOk;
}

} // namespace

// Each registration adds its entry before main runs, in the order written here. The macro names
// its variable after the source line, so two registrations must not share a line.
QELVAR_CTL_COMMAND("list", "", "Lists the supported keyboards found, with path and model.",
                   RunList);
QELVAR_CTL_COMMAND("info", "[--json]",
                   "Shows the keyboard's model, key count, key-map size, active profile, macro "
                   "capacity in bytes and supported lighting modes. --json prints them as JSON.",
                   RunInfo);
QELVAR_CTL_COMMAND("read-keymap", "PROFILE",
                   "Prints the key map of profile PROFILE (0, 1 or 2) as the keyboard stores it, "
                   "in hexadecimal.",
                   RunReadKeyMap);
QELVAR_CTL_COMMAND("read-default-keymap", "",
                   "Prints the keyboard's factory key map in hexadecimal.", RunReadDefaultKeyMap);
QELVAR_CTL_COMMAND("boot", "",
                   "Puts the keyboard into its boot mode for a firmware update. The keyboard "
                   "then leaves the bus until the update program has finished.",
                   RunBoot);

} // namespace qelvar::ctl
