// The lighting records from the command line: show them, or change fields of one profile's.
#include "ctl/ctl.h"

#include "device/command_protocol.h"
#include "model/key_conversions.h"
#include "model/lighting.h"
#include "platform/language_texts.h"

#include <cstdio>
#include <ostream>

namespace qelvar::ctl {
namespace {

// rgb must point to three bytes. The longest text, "255,255,255", takes 12 bytes with its
// terminator, so the buffer is large enough.
std::string ColourText(const uint8_t* rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", rgb[0], rgb[1], rgb[2]);
    return buf;
}

// The fields are cast to int because a byte written to a stream would appear as a character. The
// report rate is capped at kMaxReportRate, so a record with a larger value shows the maximum.
void PrintRecord(std::ostream& out, int p, const LightingRecord& r, bool active) {
    out << "profile " << p << (active ? " (active)" : "") << ":\n"
        << "  mode         " << int(r.mode) << " " << GetModeText(std::to_string(r.mode)) << "\n"
        << "  brightness   " << int(r.brightness) << "\n"
        << "  speed        " << int(r.speed) << "\n"
        << "  direction    " << int(r.direction) << "\n"
        << "  multicolour  " << (r.multicolour ? "on" : "off") << "\n"
        << "  colour       " << ColourText(r.colour) << "\n"
        << "  report rate  " << int(std::min(r.reportRate, kMaxReportRate)) << "\n"
        << "  preset       " << int(r.presetColour) << "\n"
        << "  colour 2     " << ColourText(r.colour2) << (r.colour2Multicolour ? " (wheel)" : "")
        << "\n"
        << "  colour 3     " << ColourText(r.colour3) << (r.colour3Multicolour ? " (wheel)" : "")
        << "\n";
}

// The keys of the keyboard picture with their colours, one line per colour, keys in table order.
void PrintKeyColours(std::ostream& out, const KeyColourTable& table, int profile) {
    // A vector searched from the front, not a map, so that the lines keep the order in which their
    // colours first appear. If Esc and F2 are red and F1 is blue, the red line comes first and
    // reads "Esc, F2".
    std::vector<std::pair<Colour, std::string>> lines;
    auto add = [&](int position, const std::string& name) {
        const Colour c = table.Get(profile, position);
        for (auto& line : lines)
            if (line.first == c) {
                line.second += ", " + name;
                return;
            }
        lines.emplace_back(c, name);
    };
    const int language = GetLanguageIndex();
    for (const KeyButton& key : KeyButtonTable)
        add(key.matrixPosition, KeyName(key.keyCode, language));
    // Fn and the G keys are not in KeyButtonTable and have colour positions of their own; the nine
    // G keys share one, so they appear as a single name.
    add(kFnColourPosition, "Fn");
    add(kExtraKeysColourPosition, "G1-G9");
    out << "  key colours\n";
    for (const auto& [colour, names] : lines) {
        // Kept in a local because ColourText() takes a pointer to the bytes.
        const auto rgb = ColourBytes(colour);
        out << "    " << ColourText(rgb.data()) << "  " << names << "\n";
    }
}

int RunLighting(Context& ctx) {
    struct Change {
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // The whole command line is parsed into this list before the keyboard is connected, so a bad
    // option at the end means that nothing is written. The changes are sent in the order given; of
    // an option given twice, the later value is written last.
    std::vector<Change> changes;
    bool multicolourGiven = false;
    // -1 means that --profile was not given; the active profile is put in its place once it has
    // been read.
    long profile = -1;
    bool reset = false;
    for (size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& opt = ctx.args[i];
        if (opt == "--reset") {
            reset = true;
            continue;
        }
        // Every option except --reset takes the next argument as its value.
        if (i + 1 >= ctx.args.size())
            return UsageError(ctx, "lighting: " + opt + " needs a value");
        const std::string& v = ctx.args[++i];
        long n = 0;
        uint8_t rgb[3];
        // Each branch tests name and value together, so a known option with a bad value falls
        // through to the last one, just like an unknown option: "--speed 6" ends as "bad option or
        // value".
        if (opt == "--profile" && ParseNumber(v, 0, 2, n))
            profile = n;
        else if (opt == "--mode" && ParseNumber(v, 0, 255, n))
            changes.push_back({FIELD_MODE, {uint8_t(n)}});
        else if (opt == "--brightness" && ParseNumber(v, 0, 25, n))
            changes.push_back({FIELD_BRIGHTNESS, {uint8_t(n)}});
        else if (opt == "--speed" && ParseNumber(v, 0, 5, n))
            changes.push_back({FIELD_SPEED, {uint8_t(n)}});
        else if (opt == "--direction" && (v == "0" || v == "255"))
            changes.push_back({FIELD_DIRECTION, {uint8_t(v == "0" ? 0 : 255)}});
        else if ((opt == "--colour" || opt == "--color") && ParseRgb(v, rgb))
            changes.push_back({FIELD_COLOUR, {rgb[0], rgb[1], rgb[2]}});
        else if (opt == "--multicolour" && (v == "on" || v == "off")) {
            // Set for "off" as well as "on": once the user has spoken about the wheel, a colour is
            // written without touching it, whichever of the two options came first.
            multicolourGiven = true;
            changes.push_back({FIELD_MULTICOLOUR, {uint8_t(v == "on" ? 1 : 0)}});
        } else if (opt == "--report-rate" && ParseNumber(v, 0, 3, n))
            changes.push_back({FIELD_REPORT_RATE, {uint8_t(n)}});
        else
            return UsageError(ctx, "lighting: bad option or value '" + opt + " " + v + "'");
    }
    if (!ConnectKeyboard(ctx))
        return kExitFailure;
    LightingModel model;
    LightingWriter writer(model);
    // Read even when --profile names another one, because the listing marks the active profile.
    int active = GetActiveProfile();
    if (active < 0)
        return Fail(ctx, "no answer: the active profile could not be read");
    // Has to be set before the first write: the writer's calls take no profile, and the model it
    // was built on is where the target is named.
    model.currentProfile = profile >= 0 ? int(profile) : active;
    // The reset goes first, so that fields given on the same command line are written on top of it
    // and not wiped out by it.
    if (reset && writer.WriteReset() != 1)
        return Fail(ctx, "write failed: the lighting reset did not reach the keyboard");
    for (const auto& c : changes) {
        // Each option in its own frame, as the lighting panel sends it. Choosing a colour
        // also ends the colour wheel, in the same frame, unless the wheel was asked for.
        int result = c.offset == FIELD_COLOUR && !multicolourGiven
                         ? writer.WriteFields({{FIELD_MULTICOLOUR, {0}}, {c.offset, c.bytes}})
                         : writer.WriteFields({{c.offset, c.bytes}});
        // Fields sent before a failure stay written; nothing is rolled back.
        if (result != 1)
            return Fail(ctx, "write failed: the keyboard did not take a lighting field");
    }
    // Success is 0 here, while the writes above return 1. Loading after the writes makes the
    // listing show what the keyboard holds rather than what was asked for.
    if (writer.Load() != 0)
        return Fail(ctx, "no answer: the lighting could not be read");
    // After a change only the profile written to is shown; otherwise all three are. --profile by
    // itself changes nothing, so it also lists all three.
    for (int p = 0; p < 3; ++p) {
        if ((reset || !changes.empty()) && p != model.currentProfile)
            continue;
        if (!model.recordLoaded[size_t(p)])
            return Fail(ctx, "no answer: the lighting record of profile " + std::to_string(p) +
                                 " could not be read");
        PrintRecord(*ctx.out, p, model.records[size_t(p)], p == active);
        // The per-key colours matter in the per-key mode only.
        if (model.records[size_t(p)].mode == kUserLightingMode) {
            // A failed read of the colours is noted in the listing and does not fail the command,
            // as the record itself has been shown.
            const int read = writer.ReadKeyColourTable(p);
            if (read == 1)
                PrintKeyColours(*ctx.out, model.keyColours, p);
            else
                *ctx.out << "  key colours  could not be read (" << ResultName(read) << ")\n";
        }
    }
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND(
    "lighting",
    "[--profile N] [--mode M] [--brightness B] [--speed S] [--direction 0|255] [--colour R,G,B] "
    "[--multicolour on|off] [--report-rate R] [--reset]",
    "Without options, shows the lighting records of the three profiles (and the per-key colours "
    "of a profile in the per-key mode, 20). With options, writes "
    "those fields of one profile's record (the active profile unless --profile says otherwise), "
    "each at once in its own frame, and shows the record.",
    RunLighting);

} // namespace qelvar::ctl
