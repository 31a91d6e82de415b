// What changes when one configuration replaces another (a file replacing what the keyboard
// holds, pending edits being applied, one file against another): the keys of the three
// profiles whose function differs, the macros added, changed and removed, and the size of the
// macro area against the keyboard's capacity.
#pragma once

#include "model/macro_area.h"
#include "profiles/profile_image.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qelvar {

// What a key does: its assignment's type and target as AssignmentTypeName and
// AssignmentTarget give them.
struct KeyFunction {
    std::string type;
    std::string target;
    std::string Text() const { return target.empty() ? type : type + " " + target; }
};

struct KeyChange {
    size_t profile = 0; // 0..2
    size_t slot = 0;
    std::string key; // the key's name
    KeyFunction before, after;
};

enum class MacroChangeKind { kAdded, kChanged, kRemoved };
const char* MacroChangeName(MacroChangeKind kind); // "added", "changed", "removed"

struct MacroChange {
    MacroChangeKind kind = MacroChangeKind::kAdded;
    std::string name;
    // Before and after (zero where the macro does not exist).
    size_t actionsBefore = 0, actionsAfter = 0;
    int cyclesBefore = 0, cyclesAfter = 0;
};

struct ConfigurationDiff {
    std::vector<KeyChange> keys;
    std::vector<MacroChange> macros;
    MacroAreaSizes areaBefore, areaAfter;
    size_t capacity = 0; // the keyboard's macro capacity in bytes; 0 when not known

    bool Differ() const { return !keys.empty() || !macros.empty(); }
    // Whether the new macros fit the capacity with their names, and at all (true while the
    // capacity is not known).
    bool NamesFit() const { return capacity == 0 || areaAfter.withNames <= capacity; }
    bool MacrosFit() const { return capacity == 0 || areaAfter.withoutNames <= capacity; }
};

// Keys compare by what they do: type, value, the text of program and text entries, and for
// macro entries the name of the macro they play (macro ids are renumbered by the keyboard).
// Macros are matched by name, in list order, and compare by repeat count and actions as the
// keyboard stores them (so a delay the keyboard rounds does not count as a change).
ConfigurationDiff DiffConfigurations(const ProfileImage& before, const ProfileImage& after,
                                     size_t capacity);

// "3 keys, 1 macro", "no changes", in the current language.
std::string ChangesSummary(const ConfigurationDiff& diff);

// The changes for the user, one line each, in the current language: the keys by profile
// ("Profile 1", "  A: key B → default"), the macros, and the macro area's size against the
// capacity.
std::vector<std::string> DescribeChanges(const ConfigurationDiff& diff);

} // namespace qelvar
