// The configuration commands of qelvarctl against one virtual keyboard kept in a state file.
#include "model/key_conversions.h"
#include "profiles/profile_file.h"
#include "support/run_ctl.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace qelvar {
namespace {

using test::RunCtl;

class CtlConfigTest : public ::testing::Test {
protected:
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
    EXPECT_NE(a.find("\"macros\":[{\"id\":1,\"name\":\"Héllo \\\"quoted\\\"\",\"cycles\":3"),
              std::string::npos)
        << a;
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
    Ctl("remap Caps\\ Lock disabled");
    ASSERT_EQ(last_.status, 0) << last_.output;
    EXPECT_NE(Ctl("remap A nonsense").find("unknown target"), std::string::npos);
    EXPECT_EQ(last_.status, 2);
    Ctl("export " + dir_.File("now.fwc"));
    std::string shown = RunCtl("show " + dir_.File("now.fwc")).output;
    EXPECT_NE(shown.find("profile 1:\n  A -> key"), std::string::npos) << shown;
    EXPECT_NE(shown.find("profile 0:\n  Caps Lock -> disabled"), std::string::npos) << shown;

    EXPECT_NE(Ctl("profile 2").find("active profile: 2"), std::string::npos);
    EXPECT_NE(Ctl("profile").find("active profile: 2"), std::string::npos);
    EXPECT_EQ(Ctl("profile 3").find("active profile"), std::string::npos);

    std::string lit = Ctl("lighting --profile 1 --brightness 2 --colour 1,2,3 --report-rate 3");
    ASSERT_EQ(last_.status, 0) << lit;
    EXPECT_NE(lit.find("profile 1:\n"), std::string::npos);
    EXPECT_NE(lit.find("brightness   2"), std::string::npos);
    EXPECT_NE(lit.find("colour       1,2,3"), std::string::npos);
    EXPECT_NE(lit.find("report rate  3"), std::string::npos);
    EXPECT_EQ(lit.find("profile 0"), std::string::npos);
    EXPECT_NE(lit.find("multicolour  off"), std::string::npos); // a colour ends the wheel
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
    for (const auto& c : cases) {
        Ctl(c.args);
        EXPECT_EQ(last_.status, c.status) << c.args << ": " << last_.output;
    }
    Ctl("export " + dir_.File("after.fwc"));
    std::string shown = RunCtl("show " + dir_.File("after.fwc")).output;
    EXPECT_NE(shown.find("  5 -> disabled"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("  4 -> disabled"), std::string::npos) << shown;
}

// A remap reads the key map it writes and nothing twice: the arrival's reads (factory map, state
// block), that one map and the macros, then one group that writes the macros and that map.
TEST_F(CtlConfigTest, RemapSendsOnlyWhatTheJobNeeds) {
    for (const char* args : {"--trace remap A B", "--trace remap --profile 2 A C"}) {
        Ctl(args);
        ASSERT_EQ(last_.status, 0) << args << ": " << last_.output;
        std::map<int, int> sent; // by command
        for (const std::string& line : test::LinesStartingWith(last_.output, "> "))
            ++sent[std::stoi(line.substr(11, 2), nullptr, 16)];
        const int mapReports = 7; // the 126-key model's 378 bytes, 56 a report
        const std::map<int, int> expected = {
            {0x0F, mapReports}, {0x03, 1}, {0x07, mapReports}, {0x09, 2},
            {0x01, 1},          {0x0A, 1}, {0x08, mapReports}, {0x02, 1},
        };
        EXPECT_EQ(sent, expected) << args;
    }
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(CtlConfigTest, OutOfRangeValuesAreRefusedOnceWithTheEntryNamed) {
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_FUNCTION, 0, 256, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir_.File("bad.fwc"), image, true));
    for (const char* command : {"validate ", "import "}) {
        Ctl(command + dir_.File("bad.fwc"));
        EXPECT_EQ(last_.status, 1) << last_.output;
        EXPECT_EQ(Count(last_.output, dir_.File("bad.fwc")), 1u) << last_.output;
        EXPECT_NE(last_.output.find("profile 1, key A: keyboard function 256 (0 to 255)"),
                  std::string::npos)
            << last_.output;
    }
    EXPECT_EQ(Count(RunCtl("validate " + dir_.File("missing.fwc")).output, "missing.fwc"), 1u);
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
    image.Slot(0, KeyCodeToIndex(0x030)) = {ASSIGN_TEXT, 0, 0, 0, 0};
    image.texts[KeyCodeToIndex(0x030)] = u"\x1b[2J\u009b2Jcleared";
    image.Slot(0, KeyCodeToIndex(0x02E)) = {ASSIGN_MEDIA, 0, 18, 0, 0}; // no such media key
    ASSERT_TRUE(SaveProfileFile(dir_.File("odd.fwc"), image, true));

    const auto text = RunCtl("show " + dir_.File("odd.fwc"));
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_EQ(text.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.output.find("\xc2\x9b"), std::string::npos);
    EXPECT_NE(text.output.find("A -> macro 1 \"\\x1b]0;owned\\x07 title\""), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("B -> text \"\\x1b[2J\\u009b2Jcleared\""), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("C -> media unknown (18)"), std::string::npos) << text.output;

    const auto json = RunCtl("show --json " + dir_.File("odd.fwc")).output;
    EXPECT_NE(json.find("\"text\":\"\\u001b[2J"), std::string::npos) << json;
}

TEST(CtlLanguage, AMissingLanguageFileIsNamed) {
    test::TempDir dir;
    const std::string program = dir.File("qelvarctl");
    std::filesystem::copy_file(std::string(QELVAR_PROGRAM_DIR) + "/qelvarctl", program);
    FILE* p = popen((program + " validate " + dir.File("none.fwc") + " 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        output.append(buf, n);
    EXPECT_NE(pclose(p), 0);
    EXPECT_NE(output.find("the language file " + dir.File("Lang0409.ini") + " does not exist"),
              std::string::npos)
        << output;
}

} // namespace
} // namespace qelvar
