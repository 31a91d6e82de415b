// Profile files from the command line: export, import, validate and show.
#include "ctl/ctl.h"
#include "ctl/json_writer.h"

#include "model/key_conversions.h"
#include "model/key_description.h"
#include "model/key_map.h"
#include "platform/file_io.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"

#include <map>
#include <ostream>

namespace qelvar::ctl {
namespace {

const char* const kTypeNames[] = {"default",    "disabled", "key",   "program", "macro",
                                  "stop-macro", "text",     "media", "function"};

std::string TypeName(uint16_t type) {
    return type < std::size(kTypeNames) ? kTypeNames[type]
                                        : "unknown(" + std::to_string(type) + ")";
}

// The key that owns a slot of a key table: its KeyCode, or the G key's number.
struct SlotKey {
    uint16_t keyCode = 0;
    int extraKey = 0;
};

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

// A name, or the value itself when no name is known for it.
std::string NameOr(const std::string& name, uint32_t value) {
    return name.empty() ? "unknown (" + std::to_string(value) + ")" : name;
}

// What an assignment points at, after its type's name ("key -> A", "macro -> 1 "name"").
std::string TargetText(const KeyAssignment& a, const ProfileImage& image, size_t slot) {
    switch (a.type) {
    case ASSIGN_KEY:
        return NameOr(KeyboardCanSend(a.value) ? KeyName(uint16_t(a.value)) : std::string(),
                      a.value);
    case ASSIGN_MACRO:
        for (const auto& m : image.macros)
            if (m.id == a.value)
                return std::to_string(a.value) + " \"" + m.NameUtf8() + "\"";
        return std::to_string(a.value) + " (missing)";
    case ASSIGN_MEDIA:
        return NameOr(MediaFunctionName(a.value), a.value);
    case ASSIGN_FUNCTION:
        return NameOr(FunctionKeyName(a.value), a.value);
    case ASSIGN_PROGRAM:
    case ASSIGN_TEXT:
        return "\"" + Utf16ToUtf8(image.texts[slot]) + "\"";
    default:
        return "";
    }
}

int RunExport(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "export needs the file to write");
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    if (ExportDeviceProfiles(ctx.args[0]) != 1)
        return Fail(ctx, "the keyboard's configuration could not be read or " + ctx.args[0] +
                             " could not be written");
    *ctx.out << "Saved the keyboard's three profiles to " << ctx.args[0] << "\n";
    return kExitOk;
}

int RunImport(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "import needs the profile file to read");
    int toldBefore = ctx.told;
    if (ValidateProfileFile(ctx.args[0]) != 1)
        return FailUnlessTold(ctx, toldBefore, GetText("MAIN_PROMPT_INPORT"));
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    toldBefore = ctx.told;
    if (!ImportProfileFile(ctx.args[0]))
        return FailUnlessTold(ctx, toldBefore,
                              "write failed: the profiles of " + ctx.args[0] +
                                  " did not reach the keyboard");
    *ctx.out << "Wrote the three profiles of " << ctx.args[0] << " to the keyboard\n";
    return kExitOk;
}

int RunValidate(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "validate needs a profile file");
    const int toldBefore = ctx.told;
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
    JsonWriter j(out);
    j.BeginObject();
    j.Key("header").BeginObject();
    j.Field("macro_count", int64_t(h.macroCount));
    j.Field("text_bytes", int64_t(h.textBytes));
    j.Field("file_size", int64_t(h.fileSize));
    j.Field("flag", int64_t(h.flag));
    j.EndObject();
    j.Key("profiles").BeginArray();
    for (size_t p = 0; p < 3; ++p) {
        j.BeginObject().Field("index", int64_t(p));
        j.Key("keys").BeginArray();
        for (size_t s = 0; s < kKeyTableSlots; ++s) {
            const KeyAssignment& a = image.Slot(p, s);
            if (a.type == ASSIGN_DEFAULT)
                continue;
            SlotKey k = KeyOfSlot(s);
            j.BeginObject()
                .Field("slot", int64_t(s))
                .Field("type", int64_t(a.type))
                .Field("value", int64_t(a.value))
                .Field("aux", int64_t(a.aux))
                .Field("name", SlotName(s))
                .Field("description", KeyDescription(k.keyCode, k.extraKey, a, image.macros));
            if (a.type == ASSIGN_PROGRAM || a.type == ASSIGN_TEXT)
                j.Field("text", Utf16ToUtf8(image.texts[p * kKeyTableSlots + s]));
            j.EndObject();
        }
        j.EndArray().EndObject();
    }
    j.EndArray();
    j.Key("macros").BeginArray();
    for (const auto& m : image.macros) {
        j.BeginObject()
            .Field("id", int64_t(m.id))
            .Field("name", m.NameUtf8())
            .Field("cycles", int64_t(m.cycles));
        j.Key("actions").BeginArray();
        for (const auto& a : m.actions)
            j.BeginObject()
                .Field("delay", int64_t(a.delay))
                .Field("key", int64_t(a.keyCode))
                .Field("state", int64_t(a.state))
                .EndObject();
        j.EndArray().EndObject();
    }
    j.EndArray().EndObject();
    out << "\n";
}

void ShowText(std::ostream& out, const ProfileImage& image, const ProfileFileHeader& h) {
    out << "file size " << h.fileSize << " bytes, " << h.macroCount << " macro(s), " << h.textBytes
        << " text bytes\n";
    for (size_t p = 0; p < 3; ++p) {
        out << "profile " << p << ":\n";
        bool any = false;
        for (size_t s = 0; s < kKeyTableSlots; ++s) {
            const KeyAssignment& a = image.Slot(p, s);
            if (a.type == ASSIGN_DEFAULT)
                continue;
            any = true;
            std::string target = TargetText(a, image, p * kKeyTableSlots + s);
            out << "  " << Printable(SlotName(s)) << " -> " << TypeName(a.type)
                << Printable(target.empty() ? "" : " " + target) << "\n";
        }
        if (!any)
            out << "  (every key does what it says on it)\n";
    }
    // A full file holds 400000 actions of a few hundred keys: each key's name is looked up once.
    const int language = GetLanguageIndex();
    std::map<uint16_t, std::string> names;
    auto nameOf = [&](uint16_t code) -> const std::string& {
        auto it = names.find(code);
        if (it == names.end())
            it = names.emplace(code, Printable(NameOr(KeyName(code, language), code))).first;
        return it->second;
    };
    for (const auto& m : image.macros) {
        out << "macro " << m.id << " \"" << Printable(m.NameUtf8()) << "\", played "
            << int(m.cycles) << " time(s), " << m.actions.size() << " action(s):";
        for (const auto& a : m.actions)
            out << " " << nameOf(a.keyCode) << (a.state == kActionPress ? "↓" : "↑") << " "
                << a.delay << "ms";
        out << "\n";
    }
}

int RunShow(Context& ctx) {
    bool json = false;
    std::string path;
    for (const auto& a : ctx.args) {
        if (a == "--json")
            json = true;
        else if (path.empty())
            path = a;
        else
            return UsageError(ctx, "show takes one profile file");
    }
    if (path.empty())
        return UsageError(ctx, "show needs a profile file");
    // Shown as it is, values the keyboard cannot take included: that is what one looks for.
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadWholeFile(path, bytes, kMaxProfileFileSize);
    if (read != FileReadResult::kOk)
        return Fail(ctx, path + " " + FileReadProblem(read));
    ProfileImage image;
    std::string why;
    if (!DecodeProfileFile(bytes.data(), bytes.size(), image, &why))
        return Fail(ctx, FormatText(GetText("PROFILE_FORMAT_ERROR"), path) + " (" + why + ")");
    ProfileFileHeader header = ProfileFileHeader::Decode(bytes.data());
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
QELVAR_CTL_COMMAND("show", "FILE.fwc [--json]",
                   "Shows what a profile file holds: the keys of each profile that do something "
                   "else than their own function, and the macros. --json prints it as JSON.",
                   RunShow);

} // namespace qelvar::ctl
