// What changes between two configurations: keys by what they do, macros by name and by what
// the keyboard would store, the macro area against the capacity, and the summary the window
// shows on its Apply button.
#include "profiles/configuration_diff.h"

#include "model/key_conversions.h"
#include "platform/language_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace qelvar {
namespace {

// Key codes; KeyCodeToIndex turns them into the slot number used inside a profile's table.
constexpr uint16_t kA = 0x01E, kB = 0x030;

// Gives a macro of two actions on key A, of which only the first carries the delay. The same
// arguments give equal macros, so a case can rebuild one with a single value changed.
MacroRecord Macro(uint16_t id, const std::string& name, uint32_t delay = 10, uint8_t cycles = 1) {
    MacroRecord m;
    m.id = id;
    m.SetNameUtf8(name);
    m.cycles = cycles;
    m.actions = {{delay, kA, 0}, {0, kA, 1}};
    return m;
}

ProfileImage Base() {
    ProfileImage image;
    image.MakeEmpty();
    image.macros = {Macro(1, "one"), Macro(2, "two")};
    // The value is a macro id, so key A of profile 0 plays the macro "two".
    image.Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_MACRO, 0, 2, 0, 0};
    image.Slot(1, KeyCodeToIndex(kB)) = {ASSIGN_MEDIA, 0, 3, 0, 0};
    image.Slot(2, KeyCodeToIndex(kB)) = {ASSIGN_TEXT, 0, 0, 0, 0};
    // Texts lie apart from the tables in one row, at profile times kKeyTableSlots plus the slot,
    // here those of profile 2. The slot itself only says that there is a text.
    image.texts[2 * kKeyTableSlots + KeyCodeToIndex(kB)] = u"hello";
    return image;
}

// Flattens a diff into one line, keys before macros, in the order the diff holds them. Comparing
// that line checks content, order and count together, and an empty line means that no change was
// listed.
std::string Listed(const ConfigurationDiff& d) {
    std::string out;
    for (const auto& k : d.keys)
        out += std::to_string(k.profile) + " " + k.key + ": " + k.before.Text() + " -> " +
               k.after.Text() + "; ";
    for (const auto& m : d.macros)
        out += std::string(MacroChangeName(m.kind)) + " " + m.name + "; ";
    return out;
}

TEST(ConfigurationDiffTest, ListsKeysByWhatTheyDoAndMacrosByName) {
    struct Case {
        const char* what;
        std::function<void(ProfileImage&)> change;
        std::string listed;
    } cases[] = {
        {"nothing", [](ProfileImage&) {}, ""},
        {"a key's function",
         [](ProfileImage& i) {
             i.Slot(0, KeyCodeToIndex(kB)) = {ASSIGN_KEY, 0, kA, 0, 0};
         },
         "0 B: default -> key A; "},
        {"a media value", [](ProfileImage& i) { i.Slot(1, KeyCodeToIndex(kB)).value = 4; },
         "1 B: media Previous Track -> media Next Track; "},
        {"a text", [](ProfileImage& i) { i.texts[2 * kKeyTableSlots + KeyCodeToIndex(kB)] = u"x"; },
         "2 B: text \"hello\" -> text \"x\"; "},
        {"only the computer's fields and macro ids",
         [](ProfileImage& i) {
             i.Slot(0, KeyCodeToIndex(kA)).aux = 7; // the repeat count the dialog keeps
             i.macros[1].id = 9;                    // the keyboard numbers macros itself
             // The reference follows the macro's new id, so key A still plays "two". Left at 2, it
             // would name a macro that no longer exists.
             i.Slot(0, KeyCodeToIndex(kA)).value = 9;
         },
         ""},
        {"another macro played", [](ProfileImage& i) { i.Slot(0, KeyCodeToIndex(kA)).value = 1; },
         "0 A: macro 2 \"two\" -> macro 1 \"one\"; "},
        {"a delay the keyboard rounds the same",
         [](ProfileImage& i) { i.macros[0] = Macro(1, "one", 15); }, ""},
        {"macros changed, added, removed",
         [](ProfileImage& i) {
             // The name stays, so this counts as the same macro changed.
             i.macros[0].cycles = 3;
             // The id stays 2 but the name differs. Macros are matched by name, so this is one
             // added and one removed, and key A is listed because the macro it plays has another
             // name.
             i.macros[1] = Macro(2, "second");
         },
         "0 A: macro 2 \"two\" -> macro 2 \"second\"; changed one; added second; removed two; "},
    };
    const ProfileImage before = Base();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileImage after = Base();
        c.change(after);
        const ConfigurationDiff d = DiffConfigurations(before, after, 0);
        EXPECT_EQ(Listed(d), c.listed);
        // Differ() must agree with the list, also where fields changed but the keyboard would
        // store the same.
        EXPECT_EQ(d.Differ(), !c.listed.empty());
    }
}

TEST(ConfigurationDiffTest, TheMacroAreaIsWeighedAgainstTheCapacityAndSummarised) {
    ProfileImage after = Base();
    after.macros.push_back(Macro(3, "three"));
    // One more macro and one disabled key: exactly one change of each kind, which gives the
    // singular texts below.
    after.Slot(1, KeyCodeToIndex(kA)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    const MacroAreaSizes sizes = MacroAreaSize(after.macros);
    struct Case {
        // Capacity 0 sets no limit. An area exactly as large as the capacity still fits; one byte
        // less loses the names but keeps the macros, and one byte less than the size without names
        // fits neither.
        size_t capacity;
        bool namesFit, fits;
    } cases[] = {{0, true, true},
                 {sizes.withNames, true, true},
                 {sizes.withNames - 1, false, true},
                 {sizes.withoutNames - 1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        const ConfigurationDiff d = DiffConfigurations(Base(), after, c.capacity);
        EXPECT_EQ(d.areaBefore.withNames, MacroAreaSize(Base().macros).withNames);
        EXPECT_EQ(d.areaAfter.withNames, sizes.withNames);
        EXPECT_EQ(d.NamesFit(), c.namesFit);
        EXPECT_EQ(d.MacrosFit(), c.fits);
        // The summary is the same in all cases, since the capacity has no part in it.
        EXPECT_EQ(ChangesSummary(d),
                  GetText("CHANGES_ONE_KEY") + ", " + GetText("CHANGES_ONE_MACRO"));
    }
    after.Slot(2, KeyCodeToIndex(kA)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    // Removing the third macro leaves the macros equal to those of Base(), so the summary names
    // the two keys and has no macro part.
    after.macros.pop_back();
    EXPECT_EQ(ChangesSummary(DiffConfigurations(Base(), after, 0)), "2 keys");
    EXPECT_EQ(ChangesSummary(DiffConfigurations(Base(), Base(), 0)), GetText("CHANGES_NONE"));
}

} // namespace
} // namespace qelvar
