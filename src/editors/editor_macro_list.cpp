/*
 * Keeps the macro page's working list and carries it into the profile image. The selected macro's
 * rows and repeat count live in a separate editing buffer, so its record is out of date until
 * SaveActions copies the buffer back. Select, Add and StoreMacroList do that before they go on,
 * while ShowSelected refills the buffer from the record. The new-macro mark set on records made
 * here lets StoreMacroList tell a reused id from the macro that had it before.
 */
#include "editors/editor_macro_list.h"

#include "model/key_assignment.h"
#include "profiles/profile_image.h"

#include <algorithm>
#include <new>

namespace qelvar {
namespace {

constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 255;

// Names are compared as the name box finds them: without regard to case (Latin letters).
char16_t Fold(char16_t c) {
    // Both ranges lie 0x20 below their small letters, so 0xC9 becomes 0xE9; 0xD7 is the
    // multiplication sign, not a letter. Capitals outside the two ranges are compared as they are.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char16_t(c + 0x20);
    return c;
}

bool BeginsWith(const std::u16string& name, const std::u16string& text) {
    if (text.size() > name.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Fold(name[i]) != Fold(text[i]))
            return false;
    return true;
}

// At most MACRO_NAME_MAX units, never ending inside a surrogate pair.
std::u16string FitName(std::u16string name) {
    if (name.size() > MACRO_NAME_MAX) {
        size_t cut = MACRO_NAME_MAX;
        // A high surrogate in the last place would lose its partner, so it goes too and the name
        // ends one unit shorter.
        if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
            --cut;
        name.resize(cut);
    }
    return name;
}

bool NeedsGeneratedName(const std::u16string& name) {
    return name.empty() || name.front() == u' ';
}

} // namespace

EditorMacroList::EditorMacroList(std::u16string namePrefix) : namePrefix_(std::move(namePrefix)) {}

void EditorMacroList::Load(std::vector<MacroRecord> macros) {
    macros_ = std::move(macros);
    if (macros_.size() > MACRO_MAX_COUNT)
        macros_.resize(MACRO_MAX_COUNT);
    // StoreMacroList resets keys whose macro is marked new, so a mark brought in with the loaded
    // records would cost existing keys their macros.
    for (MacroRecord& m : macros_)
        m.newMacroFlag = 0;
    // Deselected without SaveActions: the buffer still holds rows from before the load, which must
    // not reach the new records.
    selected_ = -1;
    ShowSelected();
}

void EditorMacroList::Select(int position) {
    // Must come before selected_ changes, or the old rows would be written into the newly selected
    // macro.
    SaveActions();
    selected_ = position >= 0 && size_t(position) < macros_.size() ? position : -1;
    ShowSelected();
}

// Overwrites the buffer without saving it, so a caller that wants to keep the edits calls
// SaveActions first.
void EditorMacroList::ShowSelected() {
    if (selected_ < 0) {
        cycles_ = kMinCycles;
        actions_.Load({});
        return;
    }
    const MacroRecord& m = macros_[size_t(selected_)];
    cycles_ = m.cycles; // what the keyboard holds, even outside 1..255
    actions_.Load(m.actions);
}

void EditorMacroList::SaveActions() {
    if (selected_ < 0 || size_t(selected_) >= macros_.size())
        return;
    MacroRecord& m = macros_[size_t(selected_)];
    // The lower bound is 0, not kMinCycles, so a record loaded with 0 repeats keeps that value
    // unless the user edits the field.
    m.cycles = uint8_t(std::clamp(cycles_, 0, kMaxCycles));
    m.actions = actions_.Rows();
}

// Examples: "12a" counts as 0 and gives "1"; "300" gives "255"; "007" sets 7 and the text stays as
// typed.
std::string EditorMacroList::SetCyclesText(const std::string& text) {
    long n = 0;
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (digits)
        for (char c : text) {
            n = n * 10 + (c - '0');
            // Stopping here keeps a long row of digits from overflowing n, which is at most 255
            // before each multiplication.
            if (n > kMaxCycles)
                break;
        }
    if (n < kMinCycles) {
        cycles_ = kMinCycles;
        return std::to_string(kMinCycles);
    }
    if (n > kMaxCycles) {
        cycles_ = kMaxCycles;
        return std::to_string(kMaxCycles);
    }
    cycles_ = int(n);
    return text;
}

// An empty text begins every name, so it matches as soon as there is a macro other than the
// excepted one.
bool EditorMacroList::NameBegunBy(const std::u16string& text, int except) const {
    for (size_t i = 0; i < macros_.size(); ++i)
        if (int(i) != except && BeginsWith(macros_[i].name, text))
            return true;
    return false;
}

// The counter goes on from its last value, so numbers of deleted macros are not used again until
// the list has been empty. The test is by beginning, not equality: with the prefix "M" and a macro
// "M10", the name "M1" is passed over and "M2" is tried.
std::u16string EditorMacroList::NextGeneratedName(int except) {
    std::u16string name;
    do {
        ++nameCounter_;
        const std::string number = std::to_string(nameCounter_);
        name = FitName(namePrefix_ + std::u16string(number.begin(), number.end()));
    } while (NameBegunBy(name, except));
    return name;
}

// Add calls this only with fewer than MACRO_MAX_COUNT macros, so at least one id in the range is
// free and 0 is not returned there.
uint16_t EditorMacroList::FirstFreeId() const {
    for (uint16_t id = 1; id <= MACRO_MAX_COUNT; ++id)
        if (std::none_of(macros_.begin(), macros_.end(),
                         [id](const MacroRecord& m) { return m.id == id; }))
            return id;
    return 0;
}

MacroRecord EditorMacroList::NewRecord(std::u16string name) const {
    MacroRecord m;
    m.name = std::move(name);
    m.cycles = kMinCycles;
    m.newMacroFlag = 1;
    m.id = FirstFreeId();
    return m;
}

EditorMacroList::AddOutcome EditorMacroList::Add() {
    if (macros_.size() >= MACRO_MAX_COUNT)
        return AddOutcome::Full;
    if (macros_.empty())
        nameCounter_ = 0;
    // push_back and the new selection follow, so the rows of the macro selected so far have to be
    // saved now.
    SaveActions();
    macros_.push_back(NewRecord(NextGeneratedName(-1)));
    selected_ = int(macros_.size()) - 1;
    ShowSelected();
    return AddOutcome::Added;
}

bool EditorMacroList::DeleteSelected() {
    if (selected_ < 0 || size_t(selected_) >= macros_.size())
        return false;
    // No SaveActions here: the buffer belongs to the macro being removed, and ShowSelected
    // replaces it. Removing position 2 selects 1; removing position 0 selects the new 0.
    const int removed = selected_;
    macros_.erase(macros_.begin() + removed);
    selected_ = macros_.empty() ? -1 : std::max(removed - 1, 0);
    ShowSelected();
    return true;
}

std::u16string EditorMacroList::Rename(const std::u16string& text) {
    // Cut before the comparisons below, because the shortened name is the one stored and may begin
    // another name where the full text did not.
    std::u16string name = FitName(text);
    if (macros_.empty()) {
        nameCounter_ = 0;
        if (NeedsGeneratedName(name))
            name = NextGeneratedName(-1);
        macros_.push_back(NewRecord(name));
        selected_ = 0;
        ShowSelected();
        return name;
    }
    if (selected_ < 0)
        Select(0);
    // The selected macro is left out of the comparison, so it can keep its own name or be
    // shortened to the beginning of it.
    if (NeedsGeneratedName(name) || NameBegunBy(name, selected_))
        name = NextGeneratedName(selected_);
    macros_[size_t(selected_)].name = name;
    return name;
}

// The total is computed from the records, so the selected macro's share is exchanged for that of
// the rows on show, at 4 bytes an action. With 3 actions in the record and 5 on show, both sizes
// grow by 8. Nothing is saved by asking.
MacroAreaSizes EditorMacroList::AreaSizes() const {
    MacroAreaSizes sizes = MacroAreaSize(macros_);
    if (selected_ >= 0) {
        const size_t stored =
            std::min(macros_[size_t(selected_)].actions.size(), MACRO_MAX_ACTIONS);
        const size_t shown = actions_.Size();
        sizes.withoutNames = sizes.withoutNames - 4 * stored + 4 * shown;
        sizes.withNames = sizes.withNames - 4 * stored + 4 * shown;
    }
    return sizes;
}

void EditorMacroList::MarkStored() {
    for (MacroRecord& m : macros_)
        m.newMacroFlag = 0;
}

MacroAreaRoom RoomInMacroArea(const MacroAreaSizes& sizes, size_t capacity) {
    MacroAreaRoom room;
    room.capacity = capacity;
    room.fits = sizes.withoutNames <= capacity;
    room.namesFit = sizes.withNames <= capacity;
    room.needed = room.namesFit ? sizes.withNames : sizes.withoutNames;
    constexpr size_t kLargest = 1000; // shown for an area the keyboard reported no room for
    // Adding capacity - 1 rounds up: 301 bytes in an area of 300 give 101, not 100, so an overfull
    // area is never shown as full. The zero test also guards the division.
    room.percent = capacity == 0
                       ? int(kLargest)
                       : int(std::min((room.needed * 100 + capacity - 1) / capacity, kLargest));
    return room;
}

// Looks at the image's stored assignments, not at a choice still pending in the dialog.
bool KeysPlayMacro(const ProfileImage& image, uint16_t id) {
    for (const KeyTable& table : image.tables)
        for (const KeyAssignment& a : table.entries)
            if (a.type == ASSIGN_MACRO && a.value == id)
                return true;
    return false;
}

std::optional<std::vector<MacroRecord>> BuildMacroBlock(const std::vector<MacroRecord>& edited) {
    try {
        std::vector<MacroRecord> block(edited);
        for (MacroRecord& m : block)
            m.newMacroFlag = 0;
        return block;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

MacroStoreResult StoreMacroList(EditorMacroList& list, ProfileImage& image,
                                const MacroBlockBuilder& build) {
    list.SaveActions();
    // The only copy that can run out of memory is made before the image is touched; the block is
    // moved in at the end.
    std::optional<std::vector<MacroRecord>> block = build(list.Macros());
    if (!block)
        return {};
    MacroStoreResult result;
    result.stored = true;
    const std::vector<MacroRecord>& edited = list.Macros();
    for (KeyTable& table : image.tables)
        for (KeyAssignment& a : table.entries) {
            if (a.type != ASSIGN_MACRO)
                continue;
            if (a.value != 0) {
                // The mark matters because FirstFreeId reuses ids: if macro 3 is deleted and a new
                // one gets id 3, keys still holding 3 meant the old one. A key meant to play a new
                // macro must therefore be assigned after this call.
                const auto it = std::find_if(edited.begin(), edited.end(),
                                             [&](const auto& m) { return m.id == a.value; });
                // Gone, or its id now belongs to another macro: the key must not play that.
                if (it == edited.end() || it->newMacroFlag != 0) {
                    a.type = ASSIGN_DEFAULT;
                    result.keysRepaired = true;
                }
            } else if (!edited.empty()) {
                a.value = edited.front().id;
                result.keysRepaired = true;
            }
        }
    // Has to follow the loop above, which still needs the marks.
    list.MarkStored();
    image.macros = std::move(*block);
    return result;
}

} // namespace qelvar
