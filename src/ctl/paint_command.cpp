// Per-key colours from the command line: the key-colour writes the lighting panel sends when
// keys are painted, recorded in the profile's current user mode as the panel records them.
#include "ctl/ctl.h"
#include "ctl/key_spec.h"

#include "model/key_tables.h"
#include "model/lighting_writer.h"
#include "model/user_mode_file.h"
#include "platform/ascii.h"
#include "platform/paths.h"

#include <optional>
#include <ostream>

namespace qelvar::ctl {
namespace {

// The colour slot of a key named as `keys` lists it: its matrix position, 125 for G1..G9 and
// 110 for Fn; nothing for a key the keyboard picture does not have.
std::optional<int> ColourSlotOf(const std::string& name) {
    // The name is compared in lower case, so Fn, FN and fn all match. It is answered before
    // ParseKeySpec is asked, so the slot of Fn does not depend on that parser.
    if (AsciiLower(name) == "fn")
        return kFnColourPosition;
    KeySpec key;
    if (!ParseKeySpec(name, key))
        return std::nullopt;
    // The G keys share one slot, so G1=255,0,0 G2=0,0,255 names it twice and the later colour is
    // the one that stays.
    if (key.extraKey)
        return kExtraKeysColourPosition;
    for (const KeyButton& button : KeyButtonTable)
        if (button.keyCode == key.keyCode)
            return button.matrixPosition;
    return std::nullopt;
}

// Writes out only when the whole text parses; on failure the caller's colour keeps its value.
bool ParseColour(const std::string& text, Colour& out) {
    uint8_t rgb[3];
    if (!ParseRgb(text, rgb))
        return false;
    out = MakeColour(rgb[0], rgb[1], rgb[2]);
    return true;
}

// Parses all arguments before the keyboard is contacted, so a mistake in the last one still means
// that nothing is sent. The colours are sent next, and recorded in the user mode file only once
// the keyboard has taken them.
int RunPaint(Context& ctx) {
    // -1 means that --profile was not given; the range check below lets only 0 to 2 replace it.
    long profile = -1;
    std::optional<Colour> all;
    bool save = true;
    std::vector<std::pair<int, Colour>> keys;
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& a = ctx.args[i];
        if (a == "--no-save") {
            save = false;
        } else if (a == "--profile" || a == "--all") {
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with two dashes.
            if (i + 1 >= ctx.args.size())
                return UsageError(ctx, "paint: " + a + " needs a value");
            const std::string& v = ctx.args[++i];
            Colour c = 0;
            if (a == "--profile" && !ParseNumber(v, 0, 2, profile))
                return UsageError(ctx, "paint: --profile takes 0, 1 or 2");
            if (a == "--all") {
                if (!ParseColour(v, c))
                    return UsageError(ctx, "paint: bad colour '" + v + "' (use R,G,B, 0-255)");
                all = c;
            }
        } else {
            // KEY=R,G,B; the last '=' separates them, so the '=' key is "==R,G,B".
            const size_t eq = a.rfind('=');
            Colour c = 0;
            // The npos test has to come first: npos + 1 wraps to 0, and the whole argument would
            // be parsed as a colour. For ==255,0,0 the last '=' is at index 1, which leaves "=" as
            // the key and 255,0,0 as the colour; an index of 0 means an empty key name.
            if (eq == std::string::npos || eq == 0 || !ParseColour(a.substr(eq + 1), c))
                return UsageError(ctx, "paint: expected KEY=R,G,B, not '" + a + "'");
            const std::optional<int> slot = ColourSlotOf(a.substr(0, eq));
            if (!slot)
                return UsageError(ctx, "paint: the keyboard has no key '" + a.substr(0, eq) + "'");
            // Order and duplicates are kept, so a key named twice ends with its later colour and
            // counts twice in the number printed at the end.
            keys.emplace_back(*slot, c);
        }
    }
    if (keys.empty() && !all)
        return UsageError(ctx, "paint: name keys as KEY=R,G,B, or give --all R,G,B");
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    // Read even when --profile is given, so a keyboard that does not answer ends the command
    // before the first write.
    const int active = GetActiveProfile();
    if (active < 0)
        return Fail(ctx, "no answer: the active profile could not be read");

    LightingModel model;
    // SendKeyColour is given a slot and a colour but no profile, so the model must name the
    // profile before the first send.
    model.currentProfile = profile >= 0 ? int(profile) : active;
    LightingWriter writer(model);
    std::vector<std::pair<int, UserModeKey>> painted;
    if (all) {
        // Every key at once, as the table the panel sends: the keys named besides it on top.
        for (int k = 0; k < KeyColourTable::kKeySlots; ++k)
            model.keyColours.Set(model.currentProfile, k, *all);
        for (int position : UserModeKeyPositions())
            painted.emplace_back(position, UserModeKey{*all, false});
        // This must follow the fill, which would otherwise overwrite the named keys. With --all
        // 0,0,0 A=255,0,0 the slot of A is set to black and then to red, and painted lists it in
        // that same order.
        for (const auto& [slot, colour] : keys) {
            model.keyColours.Set(model.currentProfile, slot, colour);
            painted.emplace_back(slot, UserModeKey{colour, false});
        }
        if (writer.SendKeyColourTable() != 1)
            return Fail(ctx, "write failed: the keyboard did not take the key colours");
    } else {
        // Here each key is a send of its own. A failure part way leaves the earlier keys already
        // sent, and nothing is saved.
        for (const auto& [slot, colour] : keys) {
            if (writer.SendKeyColour(slot, colour) != 1)
                return Fail(ctx, "write failed: the keyboard did not take the key colours");
            painted.emplace_back(slot, UserModeKey{colour, false});
        }
    }
    if (save) {
        EnsureUserDataFolder();
        const UserModeFile file(UserModeFilePath(model.currentProfile));
        if (!file.SaveKeys(file.CurrentMode(), painted))
            return Fail(ctx,
                        "the key colours were sent, but " + file.Path() + " could not be written");
    }
    *ctx.out << "profile " << model.currentProfile << ": " << (all ? "all keys" : "")
             << (all && !keys.empty() ? " and " : "")
             << (keys.empty() ? "" : std::to_string(keys.size()) + " key(s)") << " painted\n";
    // The hint is printed only when Load answers 0. Any other answer drops the hint without
    // failing the command, because the colours have been sent by then.
    if (writer.Load() == 0 && model.fields.mode != kUserLightingMode)
        *ctx.out << "(the keys show these colours when the profile's lighting mode is "
                 << int(kUserLightingMode) << ")\n";
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND(
    "paint", "[--profile N] [--all R,G,B] [--no-save] [KEY=R,G,B ...]",
    "Sets per-key colours, which the keyboard shows in its per-key lighting mode (20), on the "
    "active profile unless --profile names another. Keys are named as `keys` lists them (Fn and "
    "G1..G9 included; the G keys share one colour); --all colours every key first. The colours "
    "are also kept in the profile's current user lighting mode, as the lighting panel keeps "
    "painted keys, unless --no-save is given.",
    RunPaint);

} // namespace qelvar::ctl
