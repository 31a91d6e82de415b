// What an import would change: a profile file against the keyboard, or two files.
#include "ctl/configuration_source.h"
#include "ctl/ctl.h"
#include "ctl/json_output.h"

#include "device/device_state.h"
#include "profiles/configuration_diff.h"

#include <ostream>

namespace qelvar::ctl {
namespace {

// As the standard diff: 0 the same, 1 different, 2 trouble.
constexpr int kExitSame = 0;
constexpr int kExitDiffer = 1;
constexpr int kExitTrouble = 2;

// The count comes with its noun, singular for exactly 1: 1 gives "1 action", 0 and 2 give "0
// actions" and "2 actions".
std::string Times(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void PrintText(std::ostream& out, const ConfigurationDiff& diff, const std::string& before,
               const std::string& after) {
    if (!diff.Differ()) {
        out << "No differences between " << Printable(before) << " and " << Printable(after)
            << "\n";
    } else {
        out << "Changes from " << Printable(before) << " to " << Printable(after) << ":\n";
        // Starts at the number of tables, which is no table's index, so the first change prints
        // its profile heading. After that a heading appears where the profile differs from the
        // entry before, so the listing relies on diff.keys being grouped by profile; ungrouped
        // entries would repeat headings.
        size_t profile = kKeyTableCount;
        for (const KeyChange& k : diff.keys) {
            if (k.profile != profile) {
                profile = k.profile;
                out << "profile " << profile << ":\n";
            }
            out << "  " << Printable(k.key) << ": " << Printable(k.before.Text()) << " -> "
                << Printable(k.after.Text()) << "\n";
        }
        if (!diff.macros.empty())
            out << "macros:\n";
        for (const MacroChange& m : diff.macros) {
            out << "  " << MacroChangeName(m.kind) << " \"" << Printable(m.name) << "\"";
            // An added macro has only its new counts to show and a changed one shows old and new,
            // also where one of the two counts stayed the same. A removed macro is just named.
            switch (m.kind) {
            case MacroChangeKind::kAdded:
                out << " (" << Times(long(m.actionsAfter), "action", "actions") << ", played "
                    << Times(m.cyclesAfter, "time", "times") << ")";
                break;
            case MacroChangeKind::kChanged:
                out << ": " << m.actionsBefore << " -> " << m.actionsAfter << " actions, played "
                    << m.cyclesBefore << " -> " << m.cyclesAfter << " times";
                break;
            case MacroChangeKind::kRemoved:
                break;
            }
            out << "\n";
        }
    }
    // Printed in both cases, so the size of the macro area is reported even when nothing differs.
    out << "macro area: " << diff.areaBefore.withNames << " -> " << diff.areaAfter.withNames
        << " bytes";
    // A capacity of 0 means it is not known, as when two files are compared, and the line then
    // gives the sizes alone.
    if (diff.capacity)
        out << " of " << diff.capacity;
    // The worse case is tested first. The size without names is mentioned only when the macros fit
    // but their names do not.
    if (!diff.MacrosFit())
        out << " (too large: the keyboard would refuse it)";
    else if (!diff.NamesFit())
        out << " (without the names, " << diff.areaAfter.withoutNames << " bytes, it fits)";
    out << "\n";
}

void PrintJson(std::ostream& out, const ConfigurationDiff& diff, const std::string& before,
               const std::string& after) {
    using Json = nlohmann::ordered_json;
    // Names go in as they are, without Printable(): JSON has its own escaping, and DumpJson()
    // replaces what is not UTF-8.
    Json keys = Json::array();
    for (const KeyChange& k : diff.keys)
        keys.push_back({{"profile", k.profile},
                        {"slot", k.slot},
                        {"key", k.key},
                        {"before", {{"type", k.before.type}, {"target", k.before.target}}},
                        {"after", {{"type", k.after.type}, {"target", k.after.target}}}});
    Json macros = Json::array();
    // Every entry has all four counts whatever the kind of change, so a reader of the JSON need
    // not test for missing members.
    for (const MacroChange& m : diff.macros)
        macros.push_back({{"change", MacroChangeName(m.kind)},
                          {"name", m.name},
                          {"actions_before", m.actionsBefore},
                          {"actions_after", m.actionsAfter},
                          {"cycles_before", m.cyclesBefore},
                          {"cycles_after", m.cyclesAfter}});
    // An unknown capacity is written as null rather than 0, so that it cannot be taken for a
    // keyboard without room for macros.
    Json area = {{"before", diff.areaBefore.withNames},
                 {"after", diff.areaAfter.withNames},
                 {"after_without_names", diff.areaAfter.withoutNames},
                 {"capacity", diff.capacity ? Json(diff.capacity) : Json(nullptr)},
                 {"fits", diff.MacrosFit()},
                 {"names_fit", diff.NamesFit()}};
    out << DumpJson({{"before", before},
                     {"after", after},
                     {"differ", diff.Differ()},
                     {"keys", std::move(keys)},
                     {"macros", std::move(macros)},
                     {"macro_area", std::move(area)}})
        << "\n";
}

int RunDiff(Context& ctx) {
    // Taken out before the files are counted; otherwise "A.fwc B.fwc --json" would look like three
    // files.
    const bool json = TakeFlag(ctx.args, "--json");
    const std::vector<std::string>& files = ctx.args;
    if (files.empty() || files.size() > 2) {
        // The value UsageError() returns is dropped on purpose: a caller of diff must see 2 for
        // trouble, as 1 already means that the two sides differ.
        UsageError(ctx, "diff needs one profile file (against the keyboard) or two");
        return kExitTrouble;
    }
    // One file: what importing it would change on the keyboard.
    const ConfigurationSource before{files.size() == 2 ? files[0] : std::string()};
    // The last name is the new side in both forms: files[0] when there is one, files[1] when there
    // are two.
    const ConfigurationSource after{files.back()};
    ProfileImage a, b;
    // The new side is read first and || stops at the first failure, so with a single file a bad
    // one ends the command before the keyboard is read.
    if (!ReadConfiguration(ctx, after, b) || !ReadConfiguration(ctx, before, a))
        return kExitTrouble;
    // The capacity is known when a keyboard has been read.
    const size_t capacity =
        before.Keyboard() ? size_t(std::max(0, int(Device().macroCapacity.load()))) : 0;
    // The order of a and b sets the direction of every "old -> new". The capacity was clamped at 0
    // before its conversion, as a negative count would turn into a huge size_t.
    const ConfigurationDiff diff = DiffConfigurations(a, b, capacity);
    if (json)
        PrintJson(*ctx.out, diff, before.Name(), after.Name());
    else
        PrintText(*ctx.out, diff, before.Name(), after.Name());
    // Only Differ() decides between 0 and 1; a macro area that is too large is reported in the
    // output but does not change the status.
    return diff.Differ() ? kExitDiffer : kExitSame;
}

} // namespace

QELVAR_CTL_COMMAND("diff", "[A.fwc] B.fwc [--json]",
                   "Shows what would change if B.fwc replaced what the keyboard holds (or, with "
                   "two files, what changes from A.fwc to B.fwc): the keys of each profile whose "
                   "function differs, old -> new, the macros added, changed and removed, and the "
                   "size of the macro area against the keyboard's capacity. --json prints it as "
                   "JSON. Exit status 0 when they are the same, 1 when they differ, 2 on "
                   "trouble.",
                   RunDiff);

} // namespace qelvar::ctl
