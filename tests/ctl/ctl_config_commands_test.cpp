// The configuration commands of qelvarctl against one virtual keyboard kept in a state file.
#include "model/key_conversions.h"
#include "profiles/profile_file.h"
#include "support/run_ctl.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>

namespace qelvar {
namespace {

using test::RunCtl;

// Runs the command-line program once per step and judges it by exit status, printed text and the
// files it leaves. Ctl adds the state file in the test's own temporary folder to each call, so a
// change made by one run is still on the keyboard in the next, while separate tests share nothing.
// The usual path is to save a ProfileImage, import or remap, export, and read the export back with
// show. Plain RunCtl serves commands that work on files alone or on another keyboard, and it
// leaves last_ untouched. Backups gather beside the state file, so their count depends on the
// order of the calls.
class CtlConfigTest : public ::testing::Test {
protected:
    // Each call overwrites last_, so the status has to be checked before the next Ctl. Global
    // options such as --trace or --yes can lead args, as these come before the command.
    std::string Ctl(const std::string& args) {
        last_ = RunCtl("--virtual-state=" + dir_.File("kb.state") + " " + args);
        return last_.output;
    }
    test::TempDir dir_;
    test::CtlResult last_;
};

TEST_F(CtlConfigTest, ImportExportAndShowAgreeOnEverythingTheKeyboardHolds) {
    ProfileImage image;
    image.MakeEmpty();
    MacroRecord m;
    m.id = 1;
    m.SetNameUtf8("Héllo \"quoted\"");
    m.cycles = 3;
    m.actions = {{100, 0x023, 0}, {20, 0x023, 1}, {0, 0x171, 0}, {0, 0x171, 1}};
    image.macros = {m};
    image.Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    image.Slot(1, KeyCodeToIndex(0x03B)) = {ASSIGN_MACRO, 0, 1, 0, 0}; // aux stays on the computer
    image.Slot(2, KeyCodeToIndex(0x039)) = {ASSIGN_MEDIA, 0, 7, 0, 0};
    image.Slot(2, 256) = {ASSIGN_FUNCTION, 0x301, 2, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("in.fwc"), image, true));

    Ctl("import " + dir_.File("in.fwc"));
    ASSERT_EQ(last_.status, 0) << last_.output;
    Ctl("export " + dir_.File("out.fwc"));
    ASSERT_EQ(last_.status, 0) << last_.output;
    std::string a = RunCtl("show --json " + dir_.File("in.fwc")).output;
    std::string b = RunCtl("show --json " + dir_.File("out.fwc")).output;
    EXPECT_EQ(a, b);
    // Equal outputs alone would also be met by two identical error messages, so the content of one
    // is checked too; the comparison above carries it over to the other.
    EXPECT_NE(a.find("\"macros\":[{\"id\":1,\"name\":\"Héllo \\\"quoted\\\"\",\"cycles\":3"),
              std::string::npos)
        << a;
    // Slot 30 is key code 0x01E, A, and value 48 is 0x030, B: JSON gives in decimal what the image
    // was filled with in hexadecimal.
    EXPECT_NE(a.find("{\"slot\":30,\"type\":2,\"value\":48,\"aux\":0,\"name\":"),
              std::string::npos);
    EXPECT_NE(RunCtl("show " + dir_.File("out.fwc")).output.find("macro 1"), std::string::npos);
}

TEST_F(CtlConfigTest, ValidateRemapProfileAndLighting) {
    test::WriteFileBytes(dir_.File("bad.fwc"), "nothing like a profile");
    auto r = RunCtl("validate " + dir_.File("bad.fwc"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(dir_.File("bad.fwc")), std::string::npos);

    Ctl("remap --profile 1 A mouse-right");
    ASSERT_EQ(last_.status, 0) << last_.output;
    // The backslash keeps "Caps Lock" together as one argument. With no --profile the change goes
    // to the active profile, still 0 here, as the export shows below.
    Ctl("remap Caps\\ Lock disabled");
    ASSERT_EQ(last_.status, 0) << last_.output;
    EXPECT_NE(Ctl("remap A nonsense").find("unknown target"), std::string::npos);
    EXPECT_EQ(last_.status, 2);
    Ctl("export " + dir_.File("now.fwc"));
    std::string shown = RunCtl("show " + dir_.File("now.fwc")).output;
    // A mouse button is listed as a kind of key. Matching the heading together with the line below
    // it proves which profile the change went to.
    EXPECT_NE(shown.find("profile 1:\n  A -> key"), std::string::npos) << shown;
    EXPECT_NE(shown.find("profile 0:\n  Caps Lock -> disabled"), std::string::npos) << shown;

    EXPECT_NE(Ctl("profile 2").find("active profile: 2"), std::string::npos);
    // A separate run without a number only reports, so the 2 must have been kept in the state
    // file.
    EXPECT_NE(Ctl("profile").find("active profile: 2"), std::string::npos);
    // Profiles are numbered 0 to 2 here, so 3 is the first number refused.
    EXPECT_EQ(Ctl("profile 3").find("active profile"), std::string::npos);

    std::string lit = Ctl("lighting --profile 1 --brightness 2 --colour 1,2,3 --report-rate 3");
    ASSERT_EQ(last_.status, 0) << lit;
    EXPECT_NE(lit.find("profile 1:\n"), std::string::npos);
    EXPECT_NE(lit.find("brightness   2"), std::string::npos);
    EXPECT_NE(lit.find("colour       1,2,3"), std::string::npos);
    EXPECT_NE(lit.find("report rate  3"), std::string::npos);
    EXPECT_EQ(lit.find("profile 0"), std::string::npos);
    EXPECT_NE(lit.find("multicolour  off"), std::string::npos); // a colour ends the wheel
    // Without options the command only shows the settings, and profile 2 is still the active one
    // from the switch above.
    EXPECT_NE(Ctl("lighting").find("profile 2 (active)"), std::string::npos);
}

TEST_F(CtlConfigTest, RemapRefusesKeysAndTargetsTheKeyboardCannotHold) {
    struct Case {
        const char* args;
        int status;
    } cases[] = {
        {"remap F13 A", 2},   // no such key on this keyboard
        {"remap Mute A", 2},  // the 126-key model has no mute key of its own
        {"remap A Power", 2}, // Power has no keyboard usage a key could send
        {"remap A B", 0},        {"remap G3 mouse-left", 0},
        {"remap B macro:1", 1},  // the keyboard holds no macro 1
        {"remap 5 disabled", 0}, // "5" is the key labelled 5, not key code 5
    };
    // The cases run in order on one keyboard, so the accepted remaps stay for the export below.
    // Status 2 means the command line itself is wrong; 1 means it is well formed but the keyboard
    // lacks what it names.
    for (const auto& c : cases) {
        Ctl(c.args);
        EXPECT_EQ(last_.status, c.status) << c.args << ": " << last_.output;
    }
    Ctl("export " + dir_.File("after.fwc"));
    std::string shown = RunCtl("show " + dir_.File("after.fwc")).output;
    EXPECT_NE(shown.find("  5 -> disabled"), std::string::npos) << shown;
    // Key code 5 belongs to the key labelled 4, so this line would appear if "5" were read as a
    // code.
    EXPECT_EQ(shown.find("  4 -> disabled"), std::string::npos) << shown;
}

// A remap reads nothing twice: the arrival's reads (factory map, state block), the three maps
// and the macros once (the backup, and the map changed), one group that writes the macros and
// the one map changed, and the read-back of those two.
TEST_F(CtlConfigTest, RemapSendsOnlyWhatTheJobNeeds) {
    // The second run starts from the map the first one changed and targets another profile, yet
    // has to send the same number of reports.
    for (const char* args : {"--trace remap A B", "--trace remap --profile 2 A C"}) {
        Ctl(args);
        ASSERT_EQ(last_.status, 0) << args << ": " << last_.output;
        std::map<int, int> sent; // by command
        // Each sent report is traced on a line of its own, with the command as two hex digits at
        // column 11.
        for (const std::string& line : test::LinesStartingWith(last_.output, "> "))
            ++sent[std::stoi(line.substr(11, 2), nullptr, 16)];
        // 378 / 56 is 6.75, so the last of the 7 reports is only partly filled.
        const int mapReports = 7; // the 126-key model's 378 bytes, 56 a report
        // Command 0x07 reads maps: three before the write and one to read back, 4 * 7 = 28
        // reports. The whole table is compared, so one unexpected command fails the test as surely
        // as one too many of a known kind.
        const std::map<int, int> expected = {
            {0x0F, mapReports}, {0x03, 1}, {0x07, 4 * mapReports}, {0x09, 2 + 1},
            {0x01, 1},          {0x0A, 1}, {0x08, mapReports},     {0x02, 1},
        };
        EXPECT_EQ(sent, expected) << args;
    }
}

// Counts overlapping matches as well, since the search resumes one character on: "aa" is found
// twice in "aaa". The part must not be empty, as that matches at every position.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(CtlConfigTest, OutOfRangeValuesAreRefusedOnceWithTheEntryNamed) {
    ProfileImage image;
    image.MakeEmpty();
    // 256 is the first value past the allowed 0 to 255.
    image.Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_FUNCTION, 0, 256, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("bad.fwc"), image, true));
    for (const char* command : {"validate ", "import "}) {
        Ctl(command + dir_.File("bad.fwc"));
        EXPECT_EQ(last_.status, 1) << last_.output;
        EXPECT_EQ(Count(last_.output, dir_.File("bad.fwc")), 1u) << last_.output;
        // This message counts profiles from 1, so slot row 0 is "profile 1", while show and diff
        // print the same profile as 0.
        EXPECT_NE(last_.output.find("profile 1, key A: keyboard function 256 (0 to 255)"),
                  std::string::npos)
            << last_.output;
    }
    EXPECT_EQ(Count(RunCtl("validate " + dir_.File("missing.fwc")).output, "missing.fwc"), 1u);
    // The same value typed on the command line is a usage error, status 2, and not the 1 given for
    // a bad file.
    EXPECT_EQ(RunCtl("--virtual remap A function:256").status, 2);
    EXPECT_NE(RunCtl("remap --help").output.find("function:N (0-255"), std::string::npos);
}

TEST_F(CtlConfigTest, ShowPrintsNamesAndTextsWithoutTerminalControls) {
    ProfileImage image;
    image.MakeEmpty();
    MacroRecord m;
    m.id = 1;
    m.SetNameUtf8("\x1b]0;owned\x07 title");
    m.actions = {{0, 0x01E, 0}, {0, 0x01E, 1}};
    image.macros = {m};
    image.Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_MACRO, 0, 1, 0, 0};
    // The slot only says that there is a text; the text itself is kept in image.texts under the
    // same index, so both have to be set.
    image.Slot(0, KeyCodeToIndex(0x030)) = {ASSIGN_TEXT, 0, 0, 0, 0};
    image.texts[KeyCodeToIndex(0x030)] = u"\x1b[2J\u009b2Jcleared";
    image.Slot(0, KeyCodeToIndex(0x02E)) = {ASSIGN_MEDIA, 0, 18, 0, 0}; // no such media key
    ASSERT_TRUE(SaveProfileFile(dir_.File("odd.fwc"), image, true));

    const auto text = RunCtl("show " + dir_.File("odd.fwc"));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_EQ(text.output.find('\x1b'), std::string::npos);
    // These two bytes are U+009B in UTF-8, a one-character form of ESC [, so looking for the ESC
    // byte alone would miss it.
    EXPECT_EQ(text.output.find("\xc2\x9b"), std::string::npos);
    EXPECT_NE(text.output.find("A -> macro 1 \"\\x1b]0;owned\\x07 title\""), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("B -> text \"\\x1b[2J\\u009b2Jcleared\""), std::string::npos)
        << text.output;
    // A number without a name is still printed, and show ends with status 0 for the whole file.
    EXPECT_NE(text.output.find("C -> media unknown (18)"), std::string::npos) << text.output;

    const auto json = RunCtl("show --json " + dir_.File("odd.fwc")).output;
    EXPECT_NE(json.find("\"text\":\"\\u001b[2J"), std::string::npos) << json;
}

TEST_F(CtlConfigTest, ImportsLeaveBackupsThatRestoreWritesBack) {
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("a.fwc"), image, true));
    // b.fwc is a.fwc plus one disabled key in profile 1, so the two imports leave states that can
    // be told apart.
    image.Slot(1, KeyCodeToIndex(0x02C)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("b.fwc"), image, true));

    EXPECT_NE(Ctl("backups").find("No backups"), std::string::npos) << last_.output;
    EXPECT_EQ(Ctl("restore"), "qelvarctl: there is no backup to restore\n");
    EXPECT_EQ(last_.status, 1);
    Ctl("import " + dir_.File("a.fwc"));
    ASSERT_EQ(last_.status, 0) << last_.output;
    // Records the state after the first import, which is exactly what the second import has to
    // back up.
    Ctl("export " + dir_.File("before.fwc"));
    Ctl("import " + dir_.File("b.fwc"));
    ASSERT_EQ(last_.status, 0) << last_.output;
    EXPECT_NE(last_.output.find("The configuration it replaced is kept in " +
                                dir_.File("kb.state.d/backups/backup-")),
              std::string::npos)
        << last_.output;

    const auto listed = nlohmann::json::parse(Ctl("backups --json"));
    // One backup for each import; the exports and the refused restore added none.
    ASSERT_EQ(listed["backups"].size(), 2u) << last_.output;
    const auto& newest = listed["backups"][0];
    EXPECT_EQ(newest["trigger"], "import");
    EXPECT_EQ(newest["size"], kProfileBlockSize);
    EXPECT_EQ(newest["time"].get<std::string>().size(), 19u);
    const std::string text = Ctl("backups");
    EXPECT_NE(text.find("     32832 bytes  import           " + newest["name"].get<std::string>()),
              std::string::npos)
        << text;

    Ctl("restore nonsense.fwc");
    EXPECT_EQ(last_.status, 1);
    Ctl("restore " + newest["name"].get<std::string>());
    ASSERT_EQ(last_.status, 0) << last_.output;
    Ctl("export " + dir_.File("after.fwc"));
    // Both backups carry the trigger "import", so this comparison is what proves that entry 0 is
    // the newer one: the older holds the keyboard before a.fwc and would lose A's assignment.
    EXPECT_EQ(test::ReadFileBytes(dir_.File("after.fwc")),
              test::ReadFileBytes(dir_.File("before.fwc")));
    const auto now = nlohmann::json::parse(Ctl("backups --json"));
    // Two imports plus the restore's own backup; the refused name before it left nothing behind.
    ASSERT_EQ(now["backups"].size(), 3u);
    EXPECT_EQ(now["backups"][0]["trigger"], "restore");
}

TEST_F(CtlConfigTest, DiffShowsWhatAnImportWouldChangeAndShowReadsTheKeyboard) {
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("a.fwc"), image, true));
    MacroRecord m;
    m.id = 1;
    m.SetNameUtf8("new one");
    m.actions = {{10, 0x01E, 0}, {0, 0x01E, 1}};
    image.macros = {m};
    // b.fwc builds on a.fwc, which is imported below, so A's assignment is on both sides and must
    // not be listed.
    image.Slot(2, KeyCodeToIndex(0x02C)) = {ASSIGN_MACRO, 0, 1, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("b.fwc"), image, true));
    Ctl("import " + dir_.File("a.fwc"));
    ASSERT_EQ(last_.status, 0) << last_.output;

    EXPECT_EQ(Ctl("diff " + dir_.File("b.fwc")),
              "Changes from the keyboard to " + dir_.File("b.fwc") +
                  ":\n"
                  "profile 2:\n"
                  "  Z: default -> macro 1 \"new one\"\n"
                  "macros:\n"
                  "  added \"new one\" (2 actions, played 1 time)\n"
                  "macro area: 16 -> 44 bytes of 16384\n");
    // The status works as in the diff tool: 0 for no differences, 1 for some, 2 when the
    // comparison could not be made.
    EXPECT_EQ(last_.status, 1);
    EXPECT_NE(Ctl("diff " + dir_.File("a.fwc")).find("No differences"), std::string::npos);
    EXPECT_EQ(last_.status, 0);

    // The files are given in reverse order, so the macro that was added above is now removed and Z
    // goes back to its default.
    const auto json = nlohmann::json::parse(
        RunCtl("diff --json " + dir_.File("b.fwc") + " " + dir_.File("a.fwc")).output);
    EXPECT_EQ(json["differ"], true);
    ASSERT_EQ(json["keys"].size(), 1u);
    EXPECT_EQ(json["keys"][0]["before"]["type"], "macro");
    EXPECT_EQ(json["keys"][0]["after"]["type"], "default");
    EXPECT_EQ(json["macros"][0]["change"], "removed");
    EXPECT_TRUE(json["macro_area"]["capacity"].is_null()); // two files: no keyboard to ask

    for (const std::string& args :
         {std::string("diff"), std::string("diff a b c"), "diff " + dir_.File("none.fwc")}) {
        Ctl(args);
        EXPECT_EQ(last_.status, 2) << args << ": " << last_.output;
    }

    // show without a file reads the keyboard, as show does its export.
    Ctl("export " + dir_.File("now.fwc"));
    // The empty entry tests the plain text form; the space after --json separates it from the file
    // name.
    for (const char* format : {"", "--json "})
        EXPECT_EQ(Ctl(std::string("show ") + format),
                  RunCtl(std::string("show ") + format + dir_.File("now.fwc")).output);
}

TEST_F(CtlConfigTest, JsonCarriesAnyNameAFileHoldsAndParses) {
    ProfileImage image;
    image.MakeEmpty();
    MacroRecord m;
    m.id = 1;
    // Quotes, a backslash, a control character, a lone surrogate and a pair.
    m.name = u"q\"b\\s\x01\xD800 \xD83D\xDE00";
    m.actions = {{0, 0x01E, 0}, {0, 0x01E, 1}};
    image.macros = {m};
    ASSERT_TRUE(SaveProfileFile(dir_.File("names.fwc"), image, true));
    const auto shown =
        nlohmann::json::parse(RunCtl("show --json " + dir_.File("names.fwc")).output);
    // The lone surrogate D800 has no UTF-8 form and becomes U+FFFD, bytes EF BF BD. The pair D83D
    // DE00 joins to U+1F600, four bytes. Invalid UTF-8 would make the parser throw.
    EXPECT_EQ(shown["macros"][0]["name"], "q\"b\\s\x01\xEF\xBF\xBD \xF0\x9F\x98\x80");

    const auto info = nlohmann::json::parse(Ctl("info --json"));
    EXPECT_EQ(info["model"], "126-key");
    EXPECT_EQ(info["key_count"], 126);
    EXPECT_EQ(info["macro_capacity"], 16384);
    EXPECT_TRUE(info["lighting_modes"].is_array());
}

TEST_F(CtlConfigTest, FilesMoveBetweenTheModelsWithAReport) {
    // A second keyboard with its own model and state file, so that its remaps and those made
    // through Ctl never mix.
    const std::string large = "--virtual=128 --virtual-state=" + dir_.File("128.state") + " ";
    ASSERT_EQ(RunCtl(large + "remap Mute disabled").status, 0);
    ASSERT_EQ(RunCtl(large + "remap A B").status, 0);
    ASSERT_EQ(RunCtl(large + "export " + dir_.File("128.fwc")).status, 0);
    Ctl("remap B A");
    Ctl("export " + dir_.File("126.fwc"));

    // Without --yes the import stops with status 1 and names the key that has no place; with it,
    // the remaining keys are written.
    Ctl("import " + dir_.File("128.fwc"));
    EXPECT_EQ(last_.status, 1);
    EXPECT_NE(last_.output.find("profile 1, Mute: disabled"), std::string::npos) << last_.output;
    Ctl("--yes import " + dir_.File("128.fwc"));
    ASSERT_EQ(last_.status, 0) << last_.output;
    EXPECT_NE(last_.output.find("Left at their defaults, as this 126-key keyboard has no such "
                                "key:\n  profile 1, Mute: disabled"),
              std::string::npos)
        << last_.output;
    EXPECT_NE(Ctl("show").find("  A -> key B"), std::string::npos) << last_.output;

    // No --yes is needed in this direction, as nothing from the 126-key file is left out.
    const auto r = RunCtl(large + "import " + dir_.File("126.fwc"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Every key the file assigns is on this 128-key keyboard"),
              std::string::npos)
        << r.output;
    EXPECT_NE(RunCtl(large + "show").output.find("  B -> key A"), std::string::npos);
}

TEST(CtlLanguage, AMissingLanguageFileIsNamed) {
    test::TempDir dir;
    const std::string program = dir.File("qelvarctl");
    // The copy stands alone in an empty folder, and the message checked below shows that the
    // language file is looked for beside the program.
    std::filesystem::copy_file(std::string(QELVAR_PROGRAM_DIR) + "/qelvarctl", program);
    FILE* p = popen((program + " validate " + dir.File("none.fwc") + " 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    char buf[512];
    // Only the n bytes just read are appended, as fread puts no terminator in buf. Reading to the
    // end comes before pclose, which waits for the program and returns its status.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        output.append(buf, n);
    EXPECT_NE(pclose(p), 0);
    EXPECT_NE(output.find("the language file " + dir.File("Lang0409.ini") + " does not exist"),
              std::string::npos)
        << output;
}

} // namespace
} // namespace qelvar
