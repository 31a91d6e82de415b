/*
 * Compares two configuration images and turns the result into text for the user.
 * DiffConfigurations collects the key differences profile by profile, then pairs up the macros and
 * puts the removed ones last; DescribeChanges and ChangesSummary only format that result.
 * DescribeChanges depends on the keys being grouped by profile, as DiffConfigurations pushes them.
 * The macro area sizes are carried along for the capacity report and do not by themselves make two
 * configurations differ.
 */
#include "profiles/configuration_diff.h"

#include "model/key_description.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/assignment_text.h"

#include <array>

namespace qelvar {
namespace {

constexpr size_t kProfilesCompared = 3;

const MacroRecord* MacroWithId(const ProfileImage& image, uint32_t id) {
    for (const auto& m : image.macros)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Types must match first; what counts after that depends on the type. For program and text entries
// the value is an offset into the packed text area, which shifts when an earlier text changes
// length, so the texts themselves are compared.
bool SameFunction(const ProfileImage& a, const ProfileImage& b, size_t table, size_t slot) {
    const KeyAssignment& x = a.Slot(table, slot);
    const KeyAssignment& y = b.Slot(table, slot);
    if (x.type != y.type)
        return false;
    const size_t text = table * kKeyTableSlots + slot;
    switch (x.type) {
    case ASSIGN_KEY:
    case ASSIGN_MEDIA:
    case ASSIGN_FUNCTION:
        return x.value == y.value;
    case ASSIGN_PROGRAM:
    case ASSIGN_TEXT:
        return a.texts[text] == b.texts[text];
    case ASSIGN_MACRO: {
        const MacroRecord* mx = MacroWithId(a, x.value);
        const MacroRecord* my = MacroWithId(b, y.value);
        // A key may name an id that no macro has. Two such keys are equal only when neither id is
        // found and both are the same number.
        if (!mx || !my)
            return !mx && !my && x.value == y.value;
        return mx->name == my->name;
    }
    // For these types the value is not compared, so a leftover one makes no difference.
    case ASSIGN_DEFAULT:
    case ASSIGN_DISABLED:
    case ASSIGN_STOP_MACRO:
        return true;
    default:
        return x.value == y.value;
    }
}

// The actions as the keyboard stores them.
std::vector<std::array<uint8_t, 4>> StoredActions(const MacroRecord& m) {
    std::vector<std::array<uint8_t, 4>> out(m.actions.size());
    for (size_t i = 0; i < m.actions.size(); ++i)
        EncodeMacroAction(m.actions[i], out[i].data());
    return out;
}

KeyFunction FunctionOf(const ProfileImage& image, size_t table, size_t slot) {
    return {AssignmentTypeName(image.Slot(table, slot).type), AssignmentTarget(image, table, slot)};
}

// The text for one is used as it stands; only the plural text takes the number.
std::string Counted(long n, const char* one, const char* many) {
    return n == 1 ? GetText(one) : FormatText(GetText(many), n);
}

} // namespace

const char* MacroChangeName(MacroChangeKind kind) {
    switch (kind) {
    case MacroChangeKind::kAdded:
        return "added";
    case MacroChangeKind::kChanged:
        return "changed";
    case MacroChangeKind::kRemoved:
        return "removed";
    }
    return "";
}

ConfigurationDiff DiffConfigurations(const ProfileImage& before, const ProfileImage& after,
                                     size_t capacity) {
    ConfigurationDiff diff;
    diff.capacity = capacity;
    diff.areaBefore = MacroAreaSize(before.macros);
    diff.areaAfter = MacroAreaSize(after.macros);
    for (size_t p = 0; p < kProfilesCompared; ++p)
        for (size_t s = 0; s < kKeyTableSlots; ++s)
            if (!SameFunction(before, after, p, s))
                diff.keys.push_back(
                    {p, s, SlotName(s), FunctionOf(before, p, s), FunctionOf(after, p, s)});

    // Each old macro can be paired once, so repeated names pair off in order: with two old macros
    // A and one new A, the first old one is matched and the second ends up as removed.
    std::vector<bool> matched(before.macros.size(), false);
    for (const MacroRecord& m : after.macros) {
        size_t i = 0;
        while (i < before.macros.size() && (matched[i] || before.macros[i].name != m.name))
            ++i;
        MacroChange change;
        change.name = m.NameUtf8();
        change.actionsAfter = m.actions.size();
        change.cyclesAfter = m.cycles;
        if (i == before.macros.size()) {
            change.kind = MacroChangeKind::kAdded;
            diff.macros.push_back(change);
            continue;
        }
        // Marked before the comparison, so that an unchanged macro is not reported as removed by
        // the last loop.
        matched[i] = true;
        const MacroRecord& old = before.macros[i];
        if (old.cycles == m.cycles && StoredActions(old) == StoredActions(m))
            continue;
        change.kind = MacroChangeKind::kChanged;
        change.actionsBefore = old.actions.size();
        change.cyclesBefore = old.cycles;
        diff.macros.push_back(change);
    }
    // What is left has no partner by name, so a renamed macro shows up twice: as added under its
    // new name and as removed under the old one.
    for (size_t i = 0; i < before.macros.size(); ++i) {
        if (matched[i])
            continue;
        MacroChange change;
        change.kind = MacroChangeKind::kRemoved;
        change.name = before.macros[i].NameUtf8();
        change.actionsBefore = before.macros[i].actions.size();
        change.cyclesBefore = before.macros[i].cycles;
        diff.macros.push_back(change);
    }
    return diff;
}

std::vector<std::string> DescribeChanges(const ConfigurationDiff& diff) {
    std::vector<std::string> lines;
    // Starts at a value no compared profile has, so that the first key also gets its profile
    // heading.
    size_t profile = kProfilesCompared;
    for (const KeyChange& k : diff.keys) {
        if (k.profile != profile) {
            profile = k.profile;
            lines.push_back(FormatText(GetText("CHANGES_PROFILE"), long(profile) + 1));
        }
        lines.push_back("    " + k.key + ": " + k.before.Text() + " \u2192 " + k.after.Text());
    }
    if (!diff.macros.empty())
        lines.push_back(GetText("CHANGES_MACROS_TITLE"));
    for (const MacroChange& m : diff.macros) {
        const char* key = m.kind == MacroChangeKind::kAdded     ? "CHANGES_MACRO_ADDED"
                          : m.kind == MacroChangeKind::kChanged ? "CHANGES_MACRO_CHANGED"
                                                                : "CHANGES_MACRO_REMOVED";
        lines.push_back("    " + FormatText(GetText(key), m.name));
    }
    std::string area = std::to_string(diff.areaBefore.withNames) + " \u2192 " +
                       std::to_string(diff.areaAfter.withNames);
    if (diff.capacity)
        area += " / " + std::to_string(diff.capacity);
    lines.push_back(FormatText(GetText("CHANGES_AREA"), area));
    // At most one warning is shown. With a capacity of 1000, sizes of 1100 with names and 900
    // without give the no-names line; 1200 and 1050 give the too-large line.
    if (!diff.MacrosFit())
        lines.push_back(GetText("CHANGES_AREA_TOO_LARGE"));
    else if (!diff.NamesFit())
        lines.push_back(GetText("CHANGES_AREA_NO_NAMES"));
    return lines;
}

std::string ChangesSummary(const ConfigurationDiff& diff) {
    if (!diff.Differ())
        return GetText("CHANGES_NONE");
    std::string text;
    if (!diff.keys.empty())
        text = Counted(long(diff.keys.size()), "CHANGES_ONE_KEY", "CHANGES_KEYS");
    if (!diff.macros.empty()) {
        if (!text.empty())
            text += ", ";
        text += Counted(long(diff.macros.size()), "CHANGES_ONE_MACRO", "CHANGES_MACROS");
    }
    return text;
}

} // namespace qelvar
