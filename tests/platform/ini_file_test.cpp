/*
 * Checks reading and writing of INI files at three levels: edits and lookups on plain text, calls
 * that take a path, and the CIniFile object bound to one path. Tests that touch the disk work in a
 * temporary folder and compare a value read back or the exact bytes of the file. Two parameterised
 * suites run tables of small cases, one for lookups and one for edits. The last two tests cover
 * kept copies: a changed file must show at the next read, except inside an IniReadBatch, where a
 * thread goes on with what it first saw until this process writes the file itself.
 */
#include "platform/ini_file.h"
#include "platform/ini_file_cache.h"
#include "platform/ini_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// One text holds the awkward lines that the cases look up: a byte-order mark, spaces around '='
// and at a line's end, a quoted value, a key given twice and a '#' line shaped like a key. The
// CRLF line ends also check that no '\r' stays on a value.
constexpr const char* kSample = "\xEF\xBB\xBF; skin layout\r\n"
                                "[Screen]\r\n"
                                "Main = main_normal.jpg  \r\n"
                                "Empty=\r\n"
                                "Quoted=\"  padded  \"\r\n"
                                "Dup=first\r\n"
                                "Dup=second\r\n"
                                "#Hidden=comment\r\n"
                                "not a key line\r\n"
                                "\r\n"
                                "[BUTTONINFO]\r\n"
                                "CONTROL_OK=10,20,30,40\r\n";

// `name` becomes the last part of the test's name, so it must be unique in its table and hold just
// letters, digits or underscores.
struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsLikeThePrivateProfileFunctions) {
    TempDir dir;
    std::string path = dir.File("skin.ini");
    ASSERT_TRUE(WriteFileBytes(path, kSample));
    const ReadCase& c = GetParam();
    // No value in the sample is "DEF", so that result proves that nothing was found. This tells a
    // missing key from `Empty=`, which gives an empty string.
    EXPECT_EQ(ReadIniString(path, c.section, c.key, "DEF"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(ReadCase{"BomAndTrimming", "Screen", "Main", "main_normal.jpg"},
                      ReadCase{"SectionAndKeyIgnoreCase", "SCREEN", "mAIN", "main_normal.jpg"},
                      ReadCase{"EmptyValueIsEmptyNotDefault", "Screen", "Empty", ""},
                      ReadCase{"QuotesKeepSpaces", "Screen", "Quoted", "  padded  "},
                      ReadCase{"FirstOfTwoKeysCounts", "Screen", "Dup", "first"},
                      ReadCase{"CommentLineIsNoKey", "Screen", "#Hidden", "DEF"},
                      ReadCase{"MissingKey", "Screen", "Absent", "DEF"},
                      ReadCase{"MissingSection", "Nowhere", "Main", "DEF"},
                      ReadCase{"SecondSection", "buttoninfo", "control_ok", "10,20,30,40"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A caller cannot tell a missing file from a missing key: both give the default, without an error.
TEST(IniFileTest, MissingOrUnreadableFileReadsAsDefault) {
    TempDir dir;
    EXPECT_EQ(ReadIniString(dir.File("absent.ini"), "A", "b", "fallback"), "fallback");
    EXPECT_EQ(ReadIniString(dir.Path(), "A", "b", "fallback"), "fallback"); // a folder
}

TEST(IniFileTest, ReadsAreCutToTheBufferInWholeCharacters) {
    TempDir dir;
    std::string path = dir.File("long.ini");
    // 258 ASCII characters, then a two-byte character, then more text.
    std::string value = std::string(258, 'x') + "\xC3\xA9" + "tail";
    ASSERT_TRUE(WriteFileBytes(path, "[S]\nk=" + value + "\n"));
    std::string read = ReadIniString(path, "S", "k", "");
    EXPECT_EQ(read, std::string(258, 'x') + "\xC3\xA9"); // 259 characters
    // The size includes one place that holds no text, as for a C string's terminator, so 10 gives
    // nine characters.
    EXPECT_EQ(ReadIniString(path, "S", "k", "", 10), std::string(9, 'x'));
    // Size 0 is the edge of that rule and gives an empty text, not a length below zero.
    EXPECT_EQ(ReadIniString(path, "S", "k", "", 0), "");
}

// GetString differs from ReadIniString on `empty=`: it reports no value, just as for a missing
// key, where ReadIniString returns an empty string. Its limit is also higher, so the 3000
// characters are cut to kIniLongValueMax and not to 259.
TEST(IniFileTest, GetStringGivesNothingForEmptyAndUpTo2047Characters) {
    TempDir dir;
    std::string path = dir.File("skin.ini");
    ASSERT_TRUE(WriteFileBytes(path, "[S]\nempty=\nlong=" + std::string(3000, 'y') + "\n"));
    CIniFile ini(path);
    EXPECT_FALSE(ini.GetString("S", "empty").has_value());
    EXPECT_FALSE(ini.GetString("S", "missing").has_value());
    EXPECT_EQ(ini.GetString("S", "missing", "1,1,1,1,x"), "1,1,1,1,x");
    std::optional<std::string> longValue = ini.GetString("s", "LONG");
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(longValue.has_value());
    EXPECT_EQ(longValue->size(), kIniLongValueMax);
}

struct EditCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
};

class IniEditTest : public ::testing::TestWithParam<EditCase> {};

// The whole text is compared, not just the new value, so a lost comment, blank line, line end or
// byte-order mark fails the case too.
TEST_P(IniEditTest, ChangesOnlyTheKeyLine) {
    const EditCase& c = GetParam();
    std::optional<std::string> edited = SetIniValueInText(c.text, c.section, c.key, c.value);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(*edited, c.expected);
}

// A new key goes right after the last key of its section: with "a=1", a blank line and "; about
// T", the line "c=3" lands under "a=1", and the comment stays next to [T]. A section without keys
// gets it directly below its header, ahead of commented lines. When a section is appended to
// "[S]\na=1", the unfinished last line is first given its line end, or the header would be glued
// to the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditTest,
    ::testing::Values(
        EditCase{"UpdateKeepsSpellingSpacingAndOtherLines",
                 "; c\n[Sec]\n  Key = old  value\nother=1\n\n[Next]\nKey=x\n", "SEC", "key", "new",
                 "; c\n[Sec]\n  Key = new\nother=1\n\n[Next]\nKey=x\n"},
        EditCase{"FirstOfTwoKeysIsUpdated", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        EditCase{"NewKeyAfterLastKeyOfSection", "[S]\na=1\n\n; about T\n[T]\nb=2\n", "S", "c", "3",
                 "[S]\na=1\nc=3\n\n; about T\n[T]\nb=2\n"},
        EditCase{"NewKeyInEmptySection", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
        EditCase{"NewSectionAppended", "[S]\na=1", "T", "k", "v", "[S]\na=1\n[T]\nk=v\n"},
        EditCase{"EmptyText", "", "S", "k", "v", "[S]\nk=v\n"},
        EditCase{"CrLfAndBomKept", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "b", "2",
                 "\xEF\xBB\xBF[S]\r\na=1\r\nb=2\r\n"},
        EditCase{"CommentedKeyIsNotTheKey", "[S]\n;k=1\n#k=2\n", "S", "k", "3",
                 "[S]\nk=3\n;k=1\n#k=2\n"},
        EditCase{"UnclosedSectionLineIsIgnored", "[S\nk=1\n[S]\n", "S", "k", "2",
                 "[S\nk=1\n[S]\nk=2\n"},
        EditCase{"EmptyValue", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
    // Written out, each of these would read back as something else: a line break starts a second
    // line, '=' in a key moves the split between key and value, ']' closes the header early, a
    // leading '[' or ';' turns the key into a header or comment, and a leading space is lost to
    // trimming.
    for (auto [section, key, value] :
         {std::tuple{"S", "k", "two\nlines"}, std::tuple{"S", "a=b", "v"}, std::tuple{"S", "", "v"},
          std::tuple{"S]", "k", "v"}, std::tuple{"S", "[k", "v"}, std::tuple{"S", ";k", "v"},
          std::tuple{"", "k", "v"}, std::tuple{"S", " k", "v"}})
        EXPECT_FALSE(SetIniValueInText("[S]\n", section, key, value).has_value())
            << section << "/" << key;

    TempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteFileBytes(path, "[S]\nk=1\n"));
    EXPECT_FALSE(WriteIniString(path, "S", "k", "x\r\ny=2"));
    // A refused write must leave the file's bytes as they were.
    EXPECT_EQ(ReadFileBytes(path), "[S]\nk=1\n");
}

TEST(IniFileTest, WriteCreatesTheFileAndReadsBack) {
    TempDir dir;
    std::string path = dir.File("new.ini");
    CIniFile ini(path);
    EXPECT_TRUE(ini.WriteString("KEYCOLOR", "DengCheck", "1"));
    // Names match without regard to case, so this updates the existing line and adds no second
    // section or key. The spelling of the first write stays, as the byte comparison below shows.
    EXPECT_TRUE(ini.WriteString("keycolor", "dengcheck", "0"));
    EXPECT_EQ(ReadFileBytes(path), "[KEYCOLOR]\nDengCheck=0\n");
    EXPECT_EQ(ReadIniString(path, "KeyColor", "DENGCHECK", "?"), "0");
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniFileTest, WritesReadBackWhenAHeaderLacksItsBracket) {
    // The keys under "[broken" belong to a section of their own for the reader; the writer
    // must not take them for keys of the section above.
    TempDir dir;
    std::string path = dir.File("a.ini");
    ASSERT_TRUE(WriteFileBytes(path, "[S]\na=1\n[broken\nk=old\n"));
    ASSERT_TRUE(WriteIniString(path, "S", "k", "new"));
    EXPECT_EQ(ReadIniString(path, "S", "k", "?"), "new");
    EXPECT_EQ(ReadIniString(path, "S", "a", "?"), "1");
}

TEST(IniFileTest, AKeyJustWrittenReadsBackWhateverTheLinesAround) {
    // Texts on which the reader once saw other lines than the writer (found by fuzzing).
    struct Case {
        const char* what;
        // A std::string and not a C string, because the first case holds NUL bytes. Its length of
        // 14 is given by hand: "[T]\nx=1" has 7 bytes, the two NULs 2, and "tail\n" 5.
        std::string text;
    } cases[] = {
        {"a NUL byte before the end", std::string("[T]\nx=1\0\0tail\n", 14)},
        {"a '[' alone on the last line", "[T]\nx=1\n["},
        {"a blank header before the section", "[T]\r\nx=1\r\n[ \t\r\n[S]\r\nk=0\r\n"},
        {"a '[' alone after the byte-order mark", "\xEF\xBB\xBF[\n[S]\nk=0\n[T]\nx=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto updated = SetIniValueInText(c.text, "S", "k", "new");
        ASSERT_TRUE(updated);
        EXPECT_EQ(IniValueInText(*updated, "S", "k", "?"), "new");
        // Just the first character is compared, because in the first case NUL bytes and "tail"
        // follow the 1, and the test leaves open how much of them belongs to the value.
        EXPECT_EQ(IniValueInText(*updated, "T", "x", "?").substr(0, 1), "1");
    }
}

// The first path is a folder, and the second lies in folders that do not exist: a write creates
// the file but not its parent folders.
TEST(IniFileTest, WriteFailsWhereNoFileCanBe) {
    TempDir dir;
    EXPECT_FALSE(WriteIniString(dir.Path(), "S", "k", "v"));
    EXPECT_FALSE(WriteIniString(dir.File("no/such/folder/a.ini"), "S", "k", "v"));
}

// Four threads add 25 keys each to one file. If one writer took the old text before another's
// change and stored its own result after it, that change would vanish, so the 100 keys survive
// only when updates do not overlap.
TEST(IniFileTest, ConcurrentWritersLoseNoKey) {
    TempDir dir;
    std::string path = dir.File("shared.ini");
    constexpr int kThreads = 4, kKeys = 25;
    std::vector<std::thread> threads;
    // `t` is captured by value because the loop goes on changing it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Results are not checked here: a failed write shows below as a missing key. The
            // values differ across threads, for example 207 for thread 2 and key 7, so a mix-up
            // shows as well.
            for (int k = 0; k < kKeys; ++k)
                WriteIniString(path, "S" + std::to_string(t), "k" + std::to_string(k),
                               std::to_string(t * 100 + k));
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(ReadIniString(path, "S" + std::to_string(t), "k" + std::to_string(k), ""),
                      std::to_string(t * 100 + k));
}

// Files are parsed once and kept; every change made after a read shows at the next read,
// also a rewrite in place to the same size within the file system's clock tick, and one made
// after the file has settled.
TEST(IniFileTest, AKeptFileIsReadAfreshOnceItChanged) {
    TempDir dir;
    const std::string path = dir.File("kept.ini");
    auto read = [&] { return ReadIniString(path, "S", "k", "none"); };
    // The steps share one file and run in order, each starting from what the one before left
    // behind: the write by this process edits the renamed file, and the last step creates the file
    // again after its removal.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    } steps[] = {
        {"written", [&] { WriteFileBytes(path, "[S]\nk=one\n"); }, "one"},
        {"rewritten in place, same size", [&] { WriteFileBytes(path, "[S]\nk=two\n"); }, "two"},
        {"replaced by rename",
         [&] {
             WriteFileBytes(dir.File("next"), "[S]\nk=three\n");
             std::filesystem::rename(dir.File("next"), path);
         },
         "three"},
        {"written by this process", [&] { WriteIniString(path, "S", "k", "four"); }, "four"},
        {"removed", [&] { std::filesystem::remove(path); }, "none"},
        {"written after settling",
         [&] {
             WriteFileBytes(path, "[S]\nk=five\n");
             EXPECT_EQ(read(), "five");
             std::this_thread::sleep_for(std::chrono::milliseconds(1100));
             EXPECT_EQ(read(), "five"); // now kept without a second look at the bytes
             // "six_" is as long as "five", so the file's size cannot give the change away.
             WriteFileBytes(path, "[S]\nk=six_\n");
         },
         "six_"},
    };
    for (const auto& step : steps) {
        // Reads the old state first, so that there is a kept copy, or a remembered absence, that
        // the change has to overrule.
        read();
        step.change();
        EXPECT_EQ(read(), step.expected) << step.what;
    }
}

TEST(IniFileTest, ABatchSeesEachFileAsAtItsFirstLookupSaveWhatThisProcessWrites) {
    TempDir dir;
    const std::string path = dir.File("batch.ini"), missing = dir.File("later.ini");
    WriteFileBytes(path, "[S]\nk=one\n");
    auto read = [](const std::string& file) { return ReadIniString(file, "S", "k", "none"); };
    {
        // The batch lasts as long as this object. A file that was absent at its first lookup stays
        // absent for the batch, just as contents stay the same.
        IniReadBatch batch;
        EXPECT_EQ(read(path), "one");
        EXPECT_EQ(read(missing), "none");
        // Changed by another writer: not seen on this thread until the batch ends, on another
        // thread at once.
        WriteFileBytes(path, "[S]\nk=two\n");
        WriteFileBytes(missing, "[S]\nk=new\n");
        {
            IniReadBatch inner; // nested: the outer batch goes on
        }
        EXPECT_EQ(read(path), "one");
        EXPECT_EQ(read(missing), "none");
        std::string elsewhere;
        // The join has to come before `elsewhere` is read, and a std::thread destroyed while still
        // joinable would end the program.
        std::thread([&] { elsewhere = read(path); }).join();
        EXPECT_EQ(elsewhere, "two");
        // Written by this process: seen at once.
        ASSERT_TRUE(WriteIniString(path, "S", "k", "three"));
        // The batch held "one" and the disk "two"; this process's own write replaces both.
        EXPECT_EQ(read(path), "three");
    }
    // The outer batch has ended, so the file that it took for absent is now found.
    EXPECT_EQ(read(missing), "new");
    WriteFileBytes(path, "[S]\nk=four\n");
    EXPECT_EQ(read(path), "four");
}

} // namespace
} // namespace qelvar
