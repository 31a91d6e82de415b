// Profile files from the command line: export, import, validate and show.
#include "ctl/backup_note.h"
#include "ctl/configuration_source.h"
#include "ctl/ctl.h"
#include "ctl/json_output.h"

#include "device/device_state.h"
#include "model/key_conversions.h"
#include "model/key_description.h"
#include "model/key_map.h"
#include "platform/file_io.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/assignment_text.h"
#include "profiles/config_transfer.h"
#include "profiles/model_fit.h"
#include "profiles/profile_file.h"

#include <map>
#include <ostream>

namespace qelvar::ctl {
namespace {

// The key that owns a slot of a key table: its KeyCode, or the G key's number.
struct SlotKey {
    // At most one of the two is non-zero, and both stay 0 for a slot that matches none of the
    // ranges in KeyOfSlot().
    uint16_t keyCode = 0;
    int extraKey = 0;
};

// A G key owns two slots, one in each extra range, and both lead to the same number:
// kExtraKeySlotFirst + 2 and kExtraKeySlotSecond + 2 are both G3. The extra ranges are tested
// before the plain one, so a slot inside them is never read as a key index.
SlotKey KeyOfSlot(size_t slot) {
    SlotKey k;
    if (slot >= kExtraKeySlotFirst && slot < kExtraKeySlotFirst + kExtraKeySlots)
        k.extraKey = int(slot - kExtraKeySlotFirst) + 1;
    else if (slot >= kExtraKeySlotSecond && slot < kExtraKeySlotSecond + kExtraKeySlots)
        k.extraKey = int(slot - kExtraKeySlotSecond) + 1;
    else if (slot < 256)
        k.keyCode = KeyIndexToCode(KeyIndex(slot));
    return k;
}

int RunExport(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "export needs the file to write");
    // The arguments are checked first, so a mistyped command line never gets as far as the
    // keyboard.
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    // One result stands for both the reading and the writing, so the message has to name both
    // possibilities.
    if (ExportDeviceProfiles(ctx.args[0]) != 1)
        return Fail(ctx, "the keyboard's configuration could not be read or " + ctx.args[0] +
                             " could not be written");
    *ctx.out << "Saved the keyboard's three profiles to " << ctx.args[0] << "\n";
    return kExitOk;
}

// The file is checked before the keyboard is connected, and the keys this model lacks are worked
// out before the write, so that the closing report needs no further reading. Each step that fails
// ends the command with its own message.
int RunImport(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "import needs the profile file to read");
    // ctx.told is noted before the call so that FailUnlessTold() can see whether the call already
    // gave the user a reason, and adds its own text only if not. The note is taken afresh before
    // the import, or messages from the steps between would count as the import's.
    int toldBefore = ctx.told;
    if (ValidateProfileFile(ctx.args[0]) != 1)
        return FailUnlessTold(ctx, toldBefore, GetText("MAIN_PROMPT_INPORT"));
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    // What of the file this keyboard cannot hold, for the report (the import asks first).
    ProfileImage file;
    // This image serves the report only; the import below is given the path, not the image.
    if (!ReadConfiguration(ctx, {ctx.args[0]}, file))
        return kExitFailure;
    // Needs the connection made above: the factory map and the key count are those of the
    // connected keyboard.
    const FactoryKeyMap factory = ConnectedFactoryKeyMap();
    const std::vector<UnheldKey> unheld =
        KeysNotHeld(file, factory.data(), size_t(Device().keyCount.load()));
    toldBefore = ctx.told;
    // Made before the import and printed after it, so it spans the write. A failed import returns
    // without printing it.
    const BackupNote note;
    if (!ImportProfileFile(ctx.args[0]))
        return FailUnlessTold(ctx, toldBefore,
                              "the profiles of " + ctx.args[0] +
                                  " were not written to the keyboard");
    *ctx.out << "Wrote the three profiles of " << ctx.args[0] << " to the keyboard\n";
    // Any key count other than 128 is reported as the 126-key model.
    const KeyboardModel& model = Device().keyCount.load() == 128 ? kModel128 : kModel126;
    if (unheld.empty())
        *ctx.out << "Every key the file assigns is on this " << model.name << " keyboard\n";
    else
        *ctx.out << "Left at their defaults, as this " << model.name
                 << " keyboard has no such key:" << Printable(UnheldKeysText(unheld), true) << "\n";
    note.Print(ctx);
    return kExitOk;
}

int RunValidate(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "validate needs a profile file");
    const int toldBefore = ctx.told;
    // Three outcomes: 1 is a valid file, 0 one that was refused, and anything else one that could
    // not be read.
    int result = ValidateProfileFile(ctx.args[0]);
    if (result == 1) {
        *ctx.out << Printable(ctx.args[0]) << ": valid\n";
        return kExitOk;
    }
    if (result == 0) // a bad file's reason has been shown; a missing one gets it here
        return FailUnlessTold(ctx, toldBefore,
                              FormatText(GetText("PROFILE_FORMAT_ERROR"), ctx.args[0]));
    return Fail(ctx, ctx.args[0] + ": cannot be read");
}

void ShowJson(std::ostream& out, const ProfileImage& image, const ProfileFileHeader& h) {
    using Json = nlohmann::ordered_json;
    Json profiles = Json::array();
    // All three profiles are listed, with an empty "keys" array where nothing is assigned, so
    // "index" always matches the position in the array.
    for (size_t p = 0; p < 3; ++p) {
        Json keys = Json::array();
        for (size_t s = 0; s < kKeyTableSlots; ++s) {
            const KeyAssignment& a = image.Slot(p, s);
            // Default slots are left out, so a slot missing from the output means that the key
            // keeps its own function. That is why each entry carries its slot number: its place in
            // the array says nothing.
            if (a.type == ASSIGN_DEFAULT)
                continue;
            const SlotKey k = KeyOfSlot(s);
            Json key = {{"slot", s},
                        {"type", a.type},
                        {"value", a.value},
                        {"aux", a.aux},
                        {"name", SlotName(s)},
                        {"description", KeyDescription(k.keyCode, k.extraKey, a, image.macros)}};
            // The texts of all profiles lie in one flat array, profile after profile: slot 5 of
            // profile 2 is at 2 * kKeyTableSlots + 5. The member is present only for the two types
            // that use a text.
            if (a.type == ASSIGN_PROGRAM || a.type == ASSIGN_TEXT)
                key["text"] = Utf16ToUtf8(image.texts[p * kKeyTableSlots + s]);
            keys.push_back(std::move(key));
        }
        profiles.push_back({{"index", p}, {"keys", std::move(keys)}});
    }
    Json macros = Json::array();
    for (const auto& m : image.macros) {
        Json actions = Json::array();
        // Keys and states stay plain numbers here, where ShowText() turns them into names and
        // arrows.
        for (const auto& a : m.actions)
            actions.push_back({{"delay", a.delay}, {"key", a.keyCode}, {"state", a.state}});
        macros.push_back({{"id", m.id},
                          {"name", m.NameUtf8()},
                          {"cycles", m.cycles},
                          {"actions", std::move(actions)}});
    }
    // The built arrays are moved in, so profiles and macros must not be used after this.
    const Json shown = {{"header",
                         {{"macro_count", h.macroCount},
                          {"text_bytes", h.textBytes},
                          {"file_size", h.fileSize},
                          {"flag", h.flag}}},
                        {"profiles", std::move(profiles)},
                        {"macros", std::move(macros)}};
    out << DumpJson(shown) << "\n";
}

void ShowText(std::ostream& out, const ProfileImage& image, const ProfileFileHeader& h) {
    out << "file size " << h.fileSize << " bytes, " << h.macroCount << " macro(s), " << h.textBytes
        << " text bytes\n";
    for (size_t p = 0; p < 3; ++p) {
        out << "profile " << p << ":\n";
        // Tells a profile without assignments from one whose lines were printed, so that its
        // heading is never left with nothing below it.
        bool any = false;
        for (size_t s = 0; s < kKeyTableSlots; ++s) {
            if (image.Slot(p, s).type == ASSIGN_DEFAULT)
                continue;
            any = true;
            out << "  " << Printable(SlotName(s)) << " -> "
                << Printable(AssignmentText(image, p, s)) << "\n";
        }
        if (!any)
            out << "  (every key does what it says on it)\n";
    }
    // A full file holds 400000 actions of a few hundred keys: each key's name is looked up once.
    const int language = GetLanguageIndex();
    std::map<uint16_t, std::string> names;
    // Returns a reference into the map, which stays valid as more names are added because std::map
    // does not move its elements. A code without a name gets its number, such as "unknown (999)",
    // and is remembered like the others.
    auto nameOf = [&](uint16_t code) -> const std::string& {
        auto it = names.find(code);
        if (it == names.end()) {
            const std::string name = KeyName(code, language);
            it =
                names
                    .emplace(code, Printable(name.empty() ? "unknown (" + std::to_string(code) + ")"
                                                          : name))
                    .first;
        }
        return it->second;
    };
    for (const auto& m : image.macros) {
        // The cast makes the count print as a number; a byte-sized integer would come out as a
        // character.
        out << "macro " << m.id << " \"" << Printable(m.NameUtf8()) << "\", played "
            << int(m.cycles) << " time(s), " << m.actions.size() << " action(s):";
        // Any state other than kActionPress is shown as a release.
        for (const auto& a : m.actions)
            out << " " << nameOf(a.keyCode) << (a.state == kActionPress ? "↓" : "↑") << " "
                << a.delay << "ms";
        out << "\n";
    }
}

int RunShow(Context& ctx) {
    const bool json = TakeFlag(ctx.args, "--json");
    if (ctx.args.size() > 1)
        return UsageError(ctx, "show takes at most one profile file");
    // A source left without a path stands for the keyboard, so show without a file reads the
    // device.
    ConfigurationSource source;
    if (!ctx.args.empty())
        source.path = ctx.args[0];
    ProfileImage image;
    ProfileFileHeader header;
    // The header is asked for here because both listings print its counts; import has no use for
    // it and leaves the argument out.
    if (!ReadConfiguration(ctx, source, image, &header))
        return kExitFailure;
    if (json)
        ShowJson(*ctx.out, image, header);
    else
        ShowText(*ctx.out, image, header);
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND("export", "FILE.fwc",
                   "Reads the keyboard's three profiles and its macros into a profile file.",
                   RunExport);
QELVAR_CTL_COMMAND("import", "FILE.fwc",
                   "Checks a profile file and writes all three of its profiles and its macros "
                   "to the keyboard.",
                   RunImport);
QELVAR_CTL_COMMAND("validate", "FILE.fwc",
                   "Checks a profile file: exit status 0 when it is valid, 1 when it is not.",
                   RunValidate);
QELVAR_CTL_COMMAND("show", "[FILE.fwc] [--json]",
                   "Shows what a profile file holds, or without a file what the keyboard holds: "
                   "the keys of each profile that do something else than their own function, and "
                   "the macros. --json prints it as JSON.",
                   RunShow);

} // namespace qelvar::ctl
