// The macro page's own copies of the macros (EditorMacroList), without widgets: the list in
// the order the keyboard will hold it, the selected macro with its rows and repeat count, and
// the rules for adding, deleting and naming macros. The profile image sees none of it until
// StoreMacroList runs at the dialog's Apply.
#pragma once

#include "editors/action_list.h"
#include "model/macro_area.h"
#include "model/macro_record.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qelvar {

struct ProfileImage;

class EditorMacroList {
public:
    // `namePrefix` begins the generated names ("MACRO_NEW_PREFIX" in the current language).
    explicit EditorMacroList(std::u16string namePrefix = u"");
    void SetNamePrefix(std::u16string prefix) { namePrefix_ = std::move(prefix); }

    // Copies of the profile's macros as the dialog opens: none selected, no rows.
    void Load(std::vector<MacroRecord> macros);
    // The macros; the selected one's rows and repeat count reach its record only with
    // SaveActions (selecting another macro and StoreMacroList save them).
    const std::vector<MacroRecord>& Macros() const { return macros_; }
    size_t Size() const { return macros_.size(); }

    // The selected macro's position, -1 for none. Selecting saves the rows and repeat count
    // into the macro selected so far and shows the new one's.
    int Selected() const { return selected_; }
    void Select(int position);
    ActionList& Actions() { return actions_; }
    const ActionList& Actions() const { return actions_; }
    void SaveActions();

    // The repeat count field: its value (1 when nothing is selected), and the text it must
    // show after the user typed `text` (an empty or non-numeric text counts as 0; below 1
    // becomes "1", above 255 "255").
    int Cycles() const { return cycles_; }
    std::string SetCyclesText(const std::string& text);

    enum class AddOutcome { Added, Full };
    // A new macro at the end, selected: a generated name, repeat count 1, the lowest free id,
    // no actions. Full, adding nothing, with MACRO_MAX_COUNT macros.
    AddOutcome Add();
    // The selected macro removed; the one before it (or the first) is selected. False when
    // nothing is selected.
    bool DeleteSelected();

    // The user typed `text` as the selected macro's name: the name it gets, which is a
    // generated one when the text is empty, begins with a space or begins another macro's name.
    // With no macro yet the typed name creates one; with macros but none selected the first is
    // selected and renamed. Names are cut to MACRO_NAME_MAX units.
    std::u16string Rename(const std::u16string& text);

    // What the keyboard's macro area needs for the list as edited, rows of the selected macro
    // included.
    MacroAreaSizes AreaSizes() const;

    // The macros are in the profile image now: none is new any more.
    void MarkStored();

private:
    // The prefix with the next number that begins no name of a macro other than `except`.
    std::u16string NextGeneratedName(int except);
    // Whether a macro other than `except` has a name that begins with `text`, regardless of
    // case.
    bool NameBegunBy(const std::u16string& text, int except) const;
    uint16_t FirstFreeId() const;
    MacroRecord NewRecord(std::u16string name) const;
    void ShowSelected();

    std::u16string namePrefix_;
    std::vector<MacroRecord> macros_;
    int selected_ = -1;
    int cycles_ = 1;
    int nameCounter_ = 0;
    ActionList actions_;
};

// How the macros fit the keyboard's macro area of `capacity` bytes: the bytes they take
// (with their names when those fit, else without), the share of the area in whole percent
// (rounded up, above 100 when they do not fit), whether they fit at all and whether their names
// fit too.
struct MacroAreaRoom {
    size_t needed = 0;
    size_t capacity = 0;
    int percent = 0;
    bool fits = false;
    bool namesFit = false;
};
MacroAreaRoom RoomInMacroArea(const MacroAreaSizes& sizes, size_t capacity);

// Whether a key of any of the image's four key tables plays the macro with this id.
bool KeysPlayMacro(const ProfileImage& image, uint16_t id);

// The block of macros that replaces the profile image's: copies of the edited records without
// their new-macro mark. Empty (nullopt) when it cannot be built.
using MacroBlockBuilder =
    std::function<std::optional<std::vector<MacroRecord>>(const std::vector<MacroRecord>&)>;
std::optional<std::vector<MacroRecord>> BuildMacroBlock(const std::vector<MacroRecord>& edited);

struct MacroStoreResult {
    bool stored = false;       // false: the block could not be built and nothing changed
    bool keysRepaired = false; // a key's macro assignment was changed
};

// The macro part of the dialog's Apply (the caller holds the configuration lock): the
// selected macro's rows saved, then in the image every key that plays a macro that is gone or
// whose id a new macro took returns to its factory function, a macro key without a macro
// (value 0) plays the first macro, and the block replaces the image's macros. The edited
// records lose their new-macro mark.
MacroStoreResult StoreMacroList(EditorMacroList& list, ProfileImage& image,
                                const MacroBlockBuilder& build = BuildMacroBlock);

} // namespace qelvar
