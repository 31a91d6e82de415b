// The macro editor's rules without widgets: naming, ids, repeat counts, the rows of a macro,
// the room the macros take in the keyboard's memory, and what Apply stores.
#include "editors/action_list.h"
#include "editors/editor_macro_list.h"
#include "model/key_conversions.h"
#include "profiles/profile_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qelvar {
namespace {

// Generated names are this text plus a number, so the expected "Macro 1" and "Macro 2" below rely
// on its trailing space.
const std::u16string kPrefix = u"Macro ";

// Leaves every field but id and name as MacroRecord sets it up; a test that depends on cycles, the
// flag or the rows fills them in itself.
MacroRecord Named(uint16_t id, const std::u16string& name) {
    MacroRecord m;
    m.id = id;
    m.name = name;
    return m;
}

// Ids follow position: the size is read before the push, so {Alpha, Beta} become ids 1 and 2.
std::vector<MacroRecord> NamedList(const std::vector<std::u16string>& names) {
    std::vector<MacroRecord> list;
    for (const std::u16string& name : names)
        list.push_back(Named(uint16_t(list.size() + 1), name));
    return list;
}

// Keeps list order, so one vector comparison checks the names, their order and their number.
std::vector<std::u16string> NamesOf(const EditorMacroList& list) {
    std::vector<std::u16string> names;
    for (const MacroRecord& m : list.Macros())
        names.push_back(m.name);
    return names;
}

TEST(EditorMacroListTest, NamesAreGeneratedTypedOrReplaced) {
    // Has to be longer than MACRO_NAME_MAX, or the last case would not show the name being cut.
    const std::u16string tooLong(300, u'x');
    const struct {
        const char* what;
        std::vector<std::u16string> existing;
        // A position in the list, not an id; -1 means that no macro is selected.
        int selected;
        std::function<void(EditorMacroList&)> act;
        std::vector<std::u16string> expected;
        int selectedAfter;
    } cases[] = {
        {"added to an empty list", {}, -1, [](auto& l) { l.Add(); }, {u"Macro 1"}, 0},
        {"added beside a taken name",
         {u"Macro 1"},
         -1,
         [](auto& l) { l.Add(); },
         {u"Macro 1", u"Macro 2"},
         1},
        {"a taken name in other letters",
         {u"MACRO 1"},
         -1,
         [](auto& l) { l.Add(); },
         {u"MACRO 1", u"Macro 2"},
         1},
        {"a generated name that begins another",
         {u"Macro 10"},
         -1,
         [](auto& l) { l.Add(); },
         {u"Macro 10", u"Macro 2"},
         1},
        {"two added after the list was emptied",
         {u"Alpha"},
         0,
         [](auto& l) {
             // Add selects the macro it appends, so the first delete removes that one and Alpha
             // stays. Alpha is then selected and deleted, and with the list empty the last Add is
             // expected to number from 1 again.
             l.Add();
             l.DeleteSelected();
             l.Select(0);
             l.DeleteSelected();
             l.Add();
         },
         {u"Macro 1"},
         0},
        {"typed",
         {u"Alpha", u"Beta"},
         1,
         [](auto& l) { l.Rename(u"Gamma"); },
         {u"Alpha", u"Gamma"},
         1},
        {"typed as the beginning of its own name",
         {u"Alpha", u"Beta"},
         0,
         [](auto& l) { l.Rename(u"Alp"); },
         {u"Alp", u"Beta"},
         0},
        {"typed as the beginning of another's name",
         {u"Alpha", u"Beta"},
         1,
         [](auto& l) { l.Rename(u"al"); },
         {u"Alpha", u"Macro 1"},
         1},
        {"typed empty", {u"Alpha"}, 0, [](auto& l) { l.Rename(u""); }, {u"Macro 1"}, 0},
        {"typed with a leading space",
         {u"Alpha"},
         0,
         [](auto& l) { l.Rename(u" x"); },
         {u"Macro 1"},
         0},
        {"typed into an empty list", {}, -1, [](auto& l) { l.Rename(u"Solo"); }, {u"Solo"}, 0},
        {"typed with macros but none selected: the first is renamed",
         {u"Alpha", u"Beta"},
         -1,
         [](auto& l) { l.Rename(u"Zed"); },
         {u"Zed", u"Beta"},
         0},
        {"typed longer than a record holds",
         {u"Alpha"},
         0,
         [&](auto& l) { l.Rename(tooLong); },
         {std::u16string(MACRO_NAME_MAX, u'x')},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case keeps the names generated in one case from influencing the
        // number chosen in the next.
        EditorMacroList list(kPrefix);
        list.Load(NamedList(c.existing));
        list.Select(c.selected);
        c.act(list);
        EXPECT_EQ(NamesOf(list), c.expected);
        // An edit can move the selection as well: renaming with -1 selected changes Alpha to Zed
        // and leaves position 0 selected.
        EXPECT_EQ(list.Selected(), c.selectedAfter);
    }
}

// With ids 1, 2 and 3 and the middle macro deleted, the next one takes id 2 rather than 4. It
// still goes to the end of the list, so list order and id order part: 1, 3, 2.
TEST(EditorMacroListTest, NewMacrosTakeTheLowestFreeIdUpToTheLimit) {
    EditorMacroList list(kPrefix);
    list.Load({Named(1, u"One"), Named(2, u"Two"), Named(3, u"Three")});
    list.Select(1);
    ASSERT_TRUE(list.DeleteSelected());
    EXPECT_EQ(list.Selected(), 0); // the macro before the deleted one
    ASSERT_EQ(list.Add(), EditorMacroList::AddOutcome::Added);
    // Used only before the loop below adds more macros, since a growing vector may move its
    // elements and invalidate the reference.
    const MacroRecord& added = list.Macros().back();
    EXPECT_EQ(added.id, 2);
    // Tells this macro from the deleted one whose id it reuses; keys bound to the old id 2 must
    // not start playing the new macro.
    EXPECT_EQ(added.newMacroFlag, 1);
    EXPECT_EQ(added.cycles, 1);
    EXPECT_TRUE(added.actions.empty());
    EXPECT_EQ(list.Selected(), 2);

    // The ASSERT also ends the loop: if Add were refused too early, the size would stop growing
    // and the condition would stay true.
    while (list.Size() < MACRO_MAX_COUNT)
        ASSERT_EQ(list.Add(), EditorMacroList::AddOutcome::Added);
    EXPECT_EQ(list.Add(), EditorMacroList::AddOutcome::Full);
    EXPECT_EQ(list.Size(), MACRO_MAX_COUNT);
    // Because the lowest free id is taken every time, a full list uses the ids from 1 to the limit
    // without a gap, and the last one added holds the highest.
    EXPECT_EQ(list.Macros().back().id, MACRO_MAX_COUNT);
}

// Text whose value is in range stays as typed, so "007" remains on show and counts as 7. Otherwise
// the text is replaced by the nearest limit: "0" gives 1 and "300" gives 255. Text without a
// number gives 1.
TEST(EditorMacroListTest, TheRepeatCountStaysWithin1To255) {
    const struct {
        const char* typed;
        const char* shown;
        int cycles;
    } cases[] = {{"", "1", 1},        {"0", "1", 1},       {"7", "7", 7},         {"007", "007", 7},
                 {"255", "255", 255}, {"300", "255", 255}, {"99999", "255", 255}, {"abc", "1", 1}};
    EditorMacroList list(kPrefix);
    list.Load({Named(1, u"One")});
    list.Select(0);
    for (const auto& c : cases) {
        EXPECT_EQ(list.SetCyclesText(c.typed), c.shown) << c.typed;
        EXPECT_EQ(list.Cycles(), c.cycles) << c.typed;
    }
}

// The rows and repeat count of the selected macro are edited apart from its record. Selecting
// another macro writes them back first and then loads the other macro's own, so code that reads
// Macros() in between sees the old values.
TEST(EditorMacroListTest, RowsAndRepeatCountReachTheRecordWhenAnotherMacroIsSelected) {
    EditorMacroList list(kPrefix);
    MacroRecord fromKeyboard = Named(1, u"One");
    fromKeyboard.cycles = 0; // kept as the keyboard holds it
    fromKeyboard.newMacroFlag = 1;
    list.Load({fromKeyboard, Named(2, u"Two")});
    // Loading clears the flag even if the record came with it set, so that only macros added in
    // this editor count as new.
    EXPECT_EQ(list.Macros()[0].newMacroFlag, 0);
    list.Select(0);
    // The range of 1 to 255 applies to typed text only; a loaded 0 is not raised to 1.
    EXPECT_EQ(list.Cycles(), 0);
    list.Actions().AddRecorded(0x01E, kActionPress, 0);
    list.SetCyclesText("9");
    EXPECT_TRUE(list.Macros()[0].actions.empty()); // not yet
    list.Select(1);
    EXPECT_EQ(list.Macros()[0].actions.size(), 1u);
    EXPECT_EQ(list.Macros()[0].cycles, 9);
    // The second macro has no rows, which shows that the first one's row was put away and not
    // carried over.
    EXPECT_EQ(list.Actions().Size(), 0u);
    list.Select(0);
    EXPECT_EQ(list.Actions().Size(), 1u);
    EXPECT_EQ(list.Cycles(), 9);
}

// Storing goes through the keys of all tables. A macro key whose id is gone, or now belongs to a
// new macro, falls back to ASSIGN_DEFAULT; id 0 becomes the first macro's id; keys of other kinds
// stay untouched, even if their last number equals a macro id.
TEST(EditorMacroListTest, StoringRepairsTheKeysOfDeletedAndReplacedMacros) {
    ProfileImage image;
    image.MakeEmpty();
    image.macros = {Named(1, u"One"), Named(2, u"Two"), Named(3, u"Three")};
    const struct {
        size_t table, slot;
        // Only the kind changes in a reset key, its two numbers stay: {ASSIGN_MACRO, 5, 9} becomes
        // {ASSIGN_DEFAULT, 5, 9}.
        KeyAssignment before, after;
    } keys[] = {
        {0, 0x1E, {ASSIGN_MACRO, 1, 2}, {ASSIGN_DEFAULT, 1, 2}}, // macro 2 deleted, its id reused
        {0, 0x30, {ASSIGN_MACRO, 1, 3}, {ASSIGN_MACRO, 1, 3}},   // kept
        {0, 0x2E, {ASSIGN_MACRO, 1, 0}, {ASSIGN_MACRO, 1, 1}},   // no macro yet: the first
        {2, 256, {ASSIGN_MACRO, 5, 9}, {ASSIGN_DEFAULT, 5, 9}},  // a macro long gone
        {3, 0x10, {ASSIGN_MEDIA, 0, 2}, {ASSIGN_MEDIA, 0, 2}},   // not a macro key
    };
    for (const auto& k : keys)
        image.Slot(k.table, k.slot) = k.before;

    EditorMacroList list(kPrefix);
    list.Load(image.macros);
    // Position 1 holds the macro with id 2.
    list.Select(1);
    list.DeleteSelected();
    list.Add(); // takes id 2
    list.Actions().AddRecorded(0x030, kActionPress, 0);
    // The recorded row is still only in Actions() here, as no other macro was selected since.
    // Storing has to write it back to the record before the macros are copied to the image.
    const MacroStoreResult result = StoreMacroList(list, image);
    EXPECT_TRUE(result.stored);
    EXPECT_TRUE(result.keysRepaired);
    for (const auto& k : keys)
        EXPECT_EQ(image.Slot(k.table, k.slot), k.after) << k.table << "/" << k.slot;
    ASSERT_EQ(image.macros.size(), 3u);
    // The image takes the order of the list, not of the ids, so the new macro with id 2 comes
    // last.
    EXPECT_EQ(image.macros[0].id, 1);
    EXPECT_EQ(image.macros[1].id, 3);
    EXPECT_EQ(image.macros[2].id, 2);
    EXPECT_EQ(image.macros[2].actions.size(), 1u); // the rows shown were saved first
    // The flag has to go from the list as well as from the image. If it stayed in the list, the
    // next Apply would take macro 2 for new again and could reset keys that were given to it in
    // the meantime.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(image.macros[i].newMacroFlag, 0);
        EXPECT_EQ(list.Macros()[i].newMacroFlag, 0);
    }
    // A second Apply in the same opening leaves the keys alone.
    EXPECT_FALSE(StoreMacroList(list, image).keysRepaired);
    EXPECT_EQ(image.Slot(0, 0x30), (KeyAssignment{ASSIGN_MACRO, 1, 3}));
}

// The third argument replaces the step that builds the macro block, and an empty optional means it
// failed. Storing is all or nothing: neither macros nor keys may change in that case.
TEST(EditorMacroListTest, ABlockThatCannotBeBuiltChangesNothing) {
    ProfileImage image;
    image.MakeEmpty();
    image.macros = {Named(1, u"One")};
    // This key plays the macro that is deleted below and whose id 1 is then reused. A successful
    // store would reset it, so unchanged tables prove that no repair reached the image.
    image.Slot(0, 0x1E) = {ASSIGN_MACRO, 1, 1};
    const ProfileImage before = image;
    EditorMacroList list(kPrefix);
    list.Load(image.macros);
    list.Select(0);
    list.DeleteSelected();
    list.Add();
    const MacroStoreResult result = StoreMacroList(
        list, image, [](const auto&) { return std::optional<std::vector<MacroRecord>>(); });
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(image.macros, before.macros);
    EXPECT_EQ(image.tables, before.tables);
    ASSERT_EQ(list.Size(), 1u);
    // The flag must survive the failure, so that a later successful store still sees a new macro
    // and repairs the keys of the old one.
    EXPECT_EQ(list.Macros()[0].newMacroFlag, 1); // still the editor's own
}

TEST(EditorMacroListTest, AnyKeyOfAnyProfilePlaysAMacro) {
    // Four tables with four slots each, some of them above 255, so a search that stops at the
    // first table or at 256 slots is caught.
    for (size_t table : {0u, 1u, 2u, 3u})
        for (size_t slot : {0x1Eu, 256u, 264u, 273u}) {
            // A new image each time makes the key set below the only one that can be found.
            ProfileImage image;
            image.MakeEmpty();
            image.Slot(table, slot) = {ASSIGN_MACRO, 1, 4};
            EXPECT_TRUE(KeysPlayMacro(image, 4)) << table << "/" << slot;
            // The id has to match; a key that plays some other macro is not enough.
            EXPECT_FALSE(KeysPlayMacro(image, 3)) << table << "/" << slot;
        }
}

// Names are optional in the block, so there are two totals. The name "ab" takes two UTF-16 units
// of 2 bytes, which makes 34 out of 30.
TEST(EditorMacroListTest, TheRoomTheMacrosTakeCountsTheRowsShown) {
    EditorMacroList list(kPrefix);
    MacroRecord m = Named(1, u"ab");
    m.actions = {{15, 0x01E, kActionPress}, {0, 0x01E, kActionRelease}};
    list.Load({m});
    EXPECT_EQ(list.AreaSizes().withoutNames, 30u); // 16 + 2 + 4 + 2 x 4
    EXPECT_EQ(list.AreaSizes().withNames, 34u);
    list.Select(0);
    // This row has not been written back to its record, yet both totals grow by its 4 bytes at
    // once.
    list.Actions().AddRecorded(0x030, kActionPress, 0);
    EXPECT_EQ(list.AreaSizes().withoutNames, 34u);
    EXPECT_EQ(list.AreaSizes().withNames, 38u);

    const MacroAreaSizes sizes{30, 34};
    const struct {
        size_t capacity;
        // The size with names if that fits, otherwise the size without. At capacity 33 the 34
        // bytes with names are too many, so 30 is counted.
        size_t needed;
        // Rounded up, so that too much never reads as 100: 30 of 33 gives 91, and 30 of 29 gives
        // 104. A capacity of 0 yields 1000 instead of a division by zero.
        int percent;
        bool fits, namesFit;
    } cases[] = {
        {100, 34, 34, true, true},  {34, 34, 100, true, true},   {33, 30, 91, true, false},
        {30, 30, 100, true, false}, {29, 30, 104, false, false}, {0, 30, 1000, false, false},
    };
    for (const auto& c : cases) {
        const MacroAreaRoom room = RoomInMacroArea(sizes, c.capacity);
        EXPECT_EQ(room.needed, c.needed) << c.capacity;
        EXPECT_EQ(room.percent, c.percent) << c.capacity;
        EXPECT_EQ(room.fits, c.fits) << c.capacity;
        EXPECT_EQ(room.namesFit, c.namesFit) << c.capacity;
    }
}

// --- The rows of a macro ---

std::vector<MacroAction> Rows(std::initializer_list<uint16_t> keys) {
    std::vector<MacroAction> rows;
    // The pauses come out as 100, 110, 120 and so on. Being different, they show whether a row
    // kept its own pause when it moved.
    uint32_t pause = 10;
    for (uint16_t key : keys)
        rows.push_back({pause++ * 10, key, kActionPress});
    return rows;
}

// Drops state and pause; the move test compares the whole moved row separately.
std::vector<uint16_t> KeysOf(const ActionList& list) {
    std::vector<uint16_t> keys;
    for (const MacroAction& a : list.Rows())
        keys.push_back(a.keyCode);
    return keys;
}

// The limit is checked before rounding: 40005 would round down to 40000 anyway but still reports
// capped, while 12345 just becomes 12340. The number of twenty digits exceeds 64 bits and must end
// at the limit instead of wrapping around.
TEST(ActionListTest, TypedPausesAreCappedAndRoundedDown) {
    const struct {
        const char* typed;
        uint32_t ms;
        bool capped;
    } cases[] = {{"12345", 12340, false}, {"50000", 40000, true},
                 {"40000", 40000, false}, {"40005", 40000, true},
                 {"9", 0, false},         {"", 0, false},
                 {"007", 0, false},       {"99999999999999999999", 40000, true}};
    for (const auto& c : cases) {
        const TypedPause pause = ParsePause(c.typed);
        EXPECT_EQ(pause.ms, c.ms) << c.typed;
        EXPECT_EQ(pause.capped, c.capped) << c.typed;
    }
}

TEST(ActionListTest, RowsMoveWithTheirKeyStateAndPause) {
    constexpr uint16_t A = 0x01E, B = 0x030, C = 0x02E, D = 0x020;
    const struct {
        int selected;
        RowMove move;
        std::vector<uint16_t> expected;
        int selectedAfter;
        // False at either end of the list and without a selection; order and selection then stay
        // as they were.
        bool moved;
    } cases[] = {
        {2, RowMove::Top, {C, A, B, D}, 0, true},    {2, RowMove::Up, {A, C, B, D}, 1, true},
        {1, RowMove::Down, {A, C, B, D}, 2, true},   {1, RowMove::Bottom, {A, C, D, B}, 3, true},
        {0, RowMove::Up, {A, B, C, D}, 0, false},    {3, RowMove::Down, {A, B, C, D}, 3, false},
        {-1, RowMove::Top, {A, B, C, D}, -1, false},
    };
    for (const auto& c : cases) {
        ActionList list;
        list.Load(Rows({A, B, C, D}));
        // Copied before the move, because afterwards this position holds another row. Moving row 2
        // to the top, for instance, must bring key C with its pause of 120 to row 0.
        const MacroAction moving =
            c.selected >= 0 ? list.Rows()[size_t(c.selected)] : MacroAction{};
        list.Select(c.selected);
        EXPECT_EQ(list.MoveSelected(c.move), c.moved) << c.selected;
        EXPECT_EQ(KeysOf(list), c.expected) << c.selected;
        EXPECT_EQ(list.Selected(), c.selectedAfter) << c.selected;
        // Without a selection there is no row to compare, and -1 converted to size_t would index
        // far outside the list.
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(list.Rows()[size_t(c.selectedAfter)], moving);
        }
    }
}

TEST(ActionListTest, EditingAndRemovingRows) {
    ActionList list;
    std::vector<ActionListChange::Kind> heard;
    // Attached before Load, so the Reset that loading reports is heard too.
    list.SetListener([&](const ActionListChange& c) { heard.push_back(c.kind); });
    list.Load({{100, 0x01E, 7}, {200, 0x030, kActionRelease}, {300, 0x02E, kActionPress}});
    EXPECT_EQ(list.Rows()[0].state, kActionPress); // an unknown state counts as a press
    EXPECT_EQ(list.Selected(), -1);

    // Takes a position in the table of assignable keys, not a key code. The setters return true
    // only if the row really changed.
    EXPECT_TRUE(list.SetKey(0, AssignableIndexOf(0x015C)));
    EXPECT_EQ(list.Rows()[0].keyCode, 0x15C);
    EXPECT_FALSE(list.SetKey(0, AssignableIndexOf(0x015C))); // the same entry again
    EXPECT_FALSE(list.SetKey(0, 0x7FFF));                    // no key has that entry
    EXPECT_TRUE(list.SetState(1, kActionPress));
    // Only press and release are accepted here, whereas Load turned the unknown state 7 into a
    // press.
    EXPECT_FALSE(list.SetState(1, 2));
    EXPECT_TRUE(list.SetPause(2, 12340));
    EXPECT_FALSE(list.SetPause(3, 10)); // no such row

    // Deleting the middle of three rows leaves position 1 selected, now the former last row.
    // Deleting that one leaves nothing behind it, so the selection steps back to 0.
    list.Select(1);
    EXPECT_TRUE(list.DeleteSelected());
    EXPECT_EQ(list.Rows(),
              (std::vector<MacroAction>{{100, 0x15C, kActionPress}, {12340, 0x02E, kActionPress}}));
    EXPECT_EQ(list.Selected(), 1); // the row that took its place
    EXPECT_TRUE(list.DeleteSelected());
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.Clear());
    EXPECT_FALSE(list.Clear());
    EXPECT_FALSE(list.DeleteSelected());
    using K = ActionListChange::Kind;
    // Seven entries: one Reset for Load, three changes, two removals and one Reset for Clear.
    // Selecting a row, and calls that returned false, tell the listener nothing.
    EXPECT_EQ(heard, (std::vector<K>{K::Reset, K::Changed, K::Changed, K::Changed, K::Removed,
                                     K::Removed, K::Reset}));
}

TEST(ActionListTest, AMacroHoldsAt4000Rows) {
    ActionList list;
    // Load drops what exceeds the limit instead of refusing the whole list.
    list.Load(std::vector<MacroAction>(MACRO_MAX_ACTIONS + 5, {10, 0x01E, kActionPress}));
    EXPECT_EQ(list.Size(), MACRO_MAX_ACTIONS);
    EXPECT_TRUE(list.Full());
    EXPECT_EQ(list.AddRecorded(0x030, kActionPress, 10), -1);
    EXPECT_EQ(list.Size(), MACRO_MAX_ACTIONS);
    list.Select(0);
    EXPECT_TRUE(list.DeleteSelected());
    // After the deletion row 0 is selected, and the new row goes in right behind it at position 1,
    // not at the end. When the list is full the result is -1 instead of a position.
    EXPECT_EQ(list.AddRecorded(0x030, kActionPress, 10), 1);
    EXPECT_TRUE(list.Full());
}

} // namespace
} // namespace qelvar
