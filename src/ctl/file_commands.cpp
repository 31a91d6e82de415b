// Profile files from the command line: export, import, validate and show.
#include "ctl/ctl.h"
#include "ctl/json_writer.h"

#include "model/key_conversions.h"
#include "model/key_description.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"

#include <fstream>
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

std::string SlotName(size_t slot) {
    SlotKey k = KeyOfSlot(slot);
    if (k.extraKey)
        return "G" + std::to_string(k.extraKey);
    return slot < 256 ? KeyName(k.keyCode) : "slot " + std::to_string(slot);
}

std::string TargetText(const KeyAssignment& a, const ProfileImage& image, size_t slot) {
    switch (a.type) {
    case ASSIGN_KEY:
        return KeyName(uint16_t(a.value));
    case ASSIGN_MACRO:
        for (const auto& m : image.macros)
            if (m.id == a.value)
                return "macro " + std::to_string(a.value) + " \"" + m.NameUtf8() + "\"";
        return "macro " + std::to_string(a.value) + " (missing)";
    case ASSIGN_MEDIA:
        return MediaFunctionName(a.value);
    case ASSIGN_FUNCTION:
        return FunctionKeyName(a.value);
    case ASSIGN_PROGRAM:
    case ASSIGN_TEXT:
        return Utf16ToUtf8(image.texts[slot]);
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
    if (ValidateProfileFile(ctx.args[0]) != 1)
        return Fail(ctx, GetText("MAIN_PROMPT_INPORT"));
    if (!ConnectForConfiguration(ctx))
        return kExitFailure;
    if (!ImportProfileFile(ctx.args[0]))
        return Fail(ctx,
                    "write failed: the profiles of " + ctx.args[0] + " did not reach the keyboard");
    *ctx.out << "Wrote the three profiles of " << ctx.args[0] << " to the keyboard\n";
    return kExitOk;
}

int RunValidate(Context& ctx) {
    if (ctx.args.size() != 1)
        return UsageError(ctx, "validate needs a profile file");
    int result = ValidateProfileFile(ctx.args[0]);
    if (result == 1) {
        *ctx.out << ctx.args[0] << ": valid\n";
        return kExitOk;
    }
    if (result == 0) // a bad file's message has been shown; a missing one gets it here
        return Fail(ctx, FormatText(GetText("PROFILE_FORMAT_ERROR"), ctx.args[0]));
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
                .Field("description", KeyDescription(k.keyCode, k.extraKey, a, image.macros))
                .EndObject();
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
            out << "  " << SlotName(s) << " -> " << TypeName(a.type)
                << (target.empty() ? "" : " " + target) << "\n";
        }
        if (!any)
            out << "  (every key does what it says on it)\n";
    }
    for (const auto& m : image.macros) {
        out << "macro " << m.id << " \"" << m.NameUtf8() << "\", played " << int(m.cycles)
            << " time(s), " << m.actions.size() << " action(s):";
        for (const auto& a : m.actions)
            out << " " << KeyName(a.keyCode) << (a.state == kActionPress ? "↓" : "↑") << " "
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
    if (ValidateProfileFile(path) != 1)
        return Fail(ctx, FormatText(GetText("PROFILE_FORMAT_ERROR"), path));
    ProfileImage image;
    if (LoadProfileFile(path, image) != 1)
        return Fail(ctx, path + ": cannot be read");
    uint8_t headerBytes[kProfileHeaderSize] = {};
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(headerBytes), sizeof headerBytes);
    ProfileFileHeader header = ProfileFileHeader::Decode(headerBytes);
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
