// The active profile and key remapping from the command line.
#include "ctl/ctl.h"
#include "ctl/key_spec.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "model/key_conversions.h"
#include "model/key_description.h"
#include "model/key_map.h"
#include "model/lighting.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_image.h"

#include <algorithm>
#include <ostream>

namespace qelvar::ctl {
namespace {

int RunProfile(Context& ctx) {
    long wanted = -1;
    // With no argument ParseNumber is not reached and wanted stays -1, which means show only.
    if (ctx.args.size() > 1 || (ctx.args.size() == 1 && !ParseNumber(ctx.args[0], 0, 2, wanted)))
        return UsageError(ctx, "profile takes a profile index 0, 1 or 2");
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    if (wanted >= 0) {
        SwitchProfile(int(wanted));
        // The switch is judged by asking the keyboard again, not by what SwitchProfile returns. A
        // negative answer also differs from wanted, so a failed read is reported here as a failed
        // write.
        if (GetActiveProfile() != wanted)
            return Fail(ctx, "write failed: the keyboard did not take profile " + ctx.args[0]);
    }
    int active = GetActiveProfile();
    if (active < 0)
        return Fail(ctx, "no answer: the active profile could not be read");
    *ctx.out << "active profile: " << active << "\n";
    return kExitOk;
}

// Parses the new function of a key; false for text that names none.
bool ParseTarget(const std::string& text, KeyAssignment& a) {
    struct Named {
        const char* name;
        uint16_t type;
        uint32_t value;
    };
    // The mouse buttons and the wheel are ordinary ASSIGN_KEY values, so RunRemap puts them
    // through KeyboardCanSend just as it does a named key.
    static const Named kNamed[] = {
        {"default", ASSIGN_DEFAULT, 0},      {"disabled", ASSIGN_DISABLED, 0},
        {"mouse-left", ASSIGN_KEY, 0x171},   {"mouse-right", ASSIGN_KEY, 0x172},
        {"mouse-middle", ASSIGN_KEY, 0x173}, {"wheel-up", ASSIGN_KEY, 0x161},
        {"wheel-down", ASSIGN_KEY, 0x162},   {"stop-macro", ASSIGN_STOP_MACRO, 0},
    };
    // Cleared first so that no field of an earlier assignment survives; on failure the caller is
    // left with this cleared or default value. Fixed names are tried before the prefixes, and key
    // names last.
    a = KeyAssignment{};
    for (const auto& n : kNamed) {
        if (text == n.name) {
            a.type = n.type;
            a.value = n.value;
            return true;
        }
    }
    struct Prefixed {
        const char* prefix;
        uint16_t type;
        long max;
    };
    static const Prefixed kPrefixed[] = {{"media:", ASSIGN_MEDIA, 17},
                                         {"function:", ASSIGN_FUNCTION, 255},
                                         {"macro:", ASSIGN_MACRO, 100}};
    for (const auto& p : kPrefixed) {
        std::string prefix = p.prefix;
        if (text.rfind(prefix, 0) == 0) {
            long v = 0;
            // Once a prefix matches, a bad number fails at once and the text is not tried as a key
            // name. Macro numbers start at 1, so macro:0 is refused while media:0 is accepted.
            if (!ParseNumber(text.substr(prefix.size()), p.type == ASSIGN_MACRO ? 1 : 0, p.max, v))
                return false;
            a.type = p.type;
            a.value = uint32_t(v);
            return true;
        }
    }
    KeySpec key;
    // A G key can be given a function but cannot be one, so it is refused as a target.
    if (!ParseKeySpec(text, key) || key.extraKey)
        return false;
    a.type = ASSIGN_KEY;
    a.value = key.keyCode;
    return true;
}

// Whether the keyboard has the key of a table slot: some factory entry names it.
bool KeyboardHasSlot(size_t slot) {
    const FactoryKeyMap factory = ConnectedFactoryKeyMap();
    // A factory entry takes three bytes. The smaller of the two counts keeps the loop inside the
    // map when the key count and the map size disagree.
    const size_t keys = std::min(size_t(Device().keyCount.load()), factory.size / 3);
    for (size_t i = 0; i < keys; ++i) {
        const uint8_t* e = factory.data() + i * 3;
        uint16_t code = KeyCodeFromKeyMapEntry({e[0], e[1], e[2]});
        // An entry that gives code 0 names no key and must not be matched against a slot.
        if (code && KeyCodeToIndex(code) == slot)
            return true;
    }
    return false;
}

int RunRemap(Context& ctx) {
    long profile = -1;
    std::vector<std::string> rest;
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        // A trailing --profile without a value falls through to rest, so remap A B --profile has
        // three words there and ends as a usage error.
        if (ctx.args[i] == "--profile" && i + 1 < ctx.args.size()) {
            if (!ParseNumber(ctx.args[++i], 0, 2, profile))
                return UsageError(ctx, "--profile takes 0, 1 or 2");
        } else {
            rest.push_back(ctx.args[i]);
        }
    }
    if (rest.size() != 2)
        return UsageError(ctx, "remap needs a KEY and a TARGET");
    KeySpec key;
    if (!ParseKeySpec(rest[0], key))
        return UsageError(ctx, "unknown key '" + rest[0] + "'");
    KeyAssignment target;
    if (!ParseTarget(rest[1], target))
        return UsageError(ctx, "unknown target '" + rest[1] + "'");
    // Checked before connecting, like the names above, so a target that cannot work costs no
    // exchange with the keyboard.
    if (target.type == ASSIGN_KEY && !KeyboardCanSend(uint16_t(target.value)))
        return UsageError(ctx, "the keyboard cannot send '" + rest[1] + "' as a key");
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    int active = GetActiveProfile();
    if (active < 0)
        return Fail(ctx, "no answer: the active profile could not be read");
    if (profile < 0)
        profile = active;

    // Held until the function returns, because the image is shared and is read, changed and
    // written back here; another thread changing it in between could be overwritten. The lock is
    // recursive, so calls made below may take it again on this thread.
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    ProfileImage& image = TheProfileImage();
    // Read once: the three key maps and the macros are the backup, and the macros and the one
    // key map changed are written back.
    if (!ReadDeviceConfiguration(image))
        return Fail(ctx, "no answer: the keyboard's configuration could not be read");
    // Copied before the slot is changed, so it still shows what the keyboard held when the image
    // goes to WriteProfileImageOf.
    const ProfileImage held = image;
    // The macro list comes from the keyboard, so this test has to wait until the configuration has
    // been read.
    if (target.type == ASSIGN_MACRO) {
        bool found = false;
        for (const auto& m : image.macros)
            found = found || m.id == target.value;
        if (!found)
            return Fail(ctx, "the keyboard holds no macro " + std::to_string(target.value));
    }
    const size_t slot = SlotOf(key);
    // The range is tested first, since the slot later indexes the image. KeyboardHasSlot then
    // refuses slots that exist in the table but not on this model.
    if (slot >= kKeyTableSlots || !KeyboardHasSlot(slot))
        return UsageError(ctx, "this keyboard has no key '" + rest[0] + "' that can be remapped");
    // For example, remap A A stores the default assignment, not a key assignment that names A.
    if (target.type == ASSIGN_KEY && KeyCodeToIndex(uint16_t(target.value)) == slot)
        target = KeyAssignment{}; // a key given its own function is back to its default
    // A reference into the shared image, so these assignments edit what is about to be written.
    // The aux value follows from the slot being changed, not from the target.
    KeyAssignment& a = image.Slot(size_t(profile), slot);
    a.type = target.type;
    a.value = target.value;
    a.aux = ExtraKeyAux(slot);
    // The count taken before the write lets the failure path see whether the write has already
    // told the user something.
    const int toldBefore = ctx.told;
    if (!WriteProfileImageOf(int(profile), held, BackupTrigger::kRemap))
        return FailUnlessTold(ctx, toldBefore,
                              "write failed: the keyboard did not take the new key map");
    *ctx.out << KeyDescription(key.keyCode, key.extraKey, a, image.macros) << "\n";
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND("profile", "[N]",
                   "Shows the keyboard's active profile (0, 1 or 2), or makes profile N active.",
                   RunProfile);
QELVAR_CTL_COMMAND(
    "remap", "[--profile N] KEY TARGET",
    "Gives KEY a new function and writes it to the keyboard (the active profile unless --profile "
    "names another). KEY and TARGET are key names (as `keys` lists them) or key codes; KEY may "
    "be G1..G9. TARGET may also be mouse-left, mouse-right, mouse-middle, wheel-up, wheel-down, "
    "media:N (0-17), function:N (0-255; 0-10 are the keyboard functions the key dialog offers), "
    "macro:ID, stop-macro, default or disabled.",
    RunRemap);

} // namespace qelvar::ctl
