/*
 * Checks profile files from both sides: what is saved must load back the same, and damaged or
 * unusable files must be refused without harm. Most tests start from an image built in memory,
 * encode or save it, and in the refusal tests change either the image's values or the encoded
 * bytes. Header changes need the checksum set again, or the file would be refused for that alone.
 * Prompts are recorded while a file is validated, so the tests can check both the result and the
 * message shown. Files are written to a temporary folder that each test creates for itself.
 */
#include "profiles/profile_file.h"

#include "platform/byte_order.h"
#include "platform/user_prompts.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace qelvar {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Copies by range, so zero bytes inside the file are kept.
std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Gives an image with a key, a program, a text and a macro entry. Each call builds a new one, so a
// case can change its copy freely and compare with a fresh one.
ProfileImage SampleImage() {
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(0, 0x1E) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    image.Slot(1, 0x20) = {ASSIGN_PROGRAM, 0, 0, 0, 0};
    // A text's index is its table number times 512 plus its slot, so this one belongs to table 1
    // and "Hello" below to table 2.
    image.texts[512 + 0x20] = u"/usr/bin/true";
    image.Slot(2, 0x10) = {ASSIGN_TEXT, 0, 0, 0, 0};
    image.texts[1024 + 0x10] = u"Hello";
    MacroRecord m;
    m.name = u"greet";
    m.id = 4;
    m.cycles = 2;
    m.actions = {{50, 0x023, kActionPress}, {50, 0x023, kActionRelease}};
    image.macros = {m};
    // The value 4 is the id of the macro above. Validation refuses an entry whose macro is not in
    // the file.
    image.Slot(0, 0x30) = {ASSIGN_MACRO, 2, 4, 0, 0};
    return image;
}

// A header with its checksum made right again after a change.
void Rechecksum(std::vector<uint8_t>& file) {
    // Byte 31 holds the checksum, so this must come after the last change to the header.
    file[31] = ProfileFileHeader::Checksum(file.data());
}

TEST(ProfileFile, RoundTripKeepsTablesMacrosAndTexts) {
    TempDir dir;
    ProfileImage image = SampleImage();
    ASSERT_TRUE(SaveProfileFile(dir.File("a.fwc"), image, true));
    ProfileImage back;
    ASSERT_EQ(LoadProfileFile(dir.File("a.fwc"), back), 1);
    EXPECT_EQ(back.tables, image.tables);
    EXPECT_EQ(back.macros, image.macros);
    EXPECT_EQ(back.texts, image.texts);
    // Texts are packed in slot order and the entries hold their offsets.
    EXPECT_EQ(back.Slot(1, 0x20).value, 0u);
    // "/usr/bin/true" has 13 characters and a terminator, 14 * 2 = 28 bytes, so "Hello" starts at
    // 28 and takes 6 * 2 = 12 more.
    EXPECT_EQ(back.Slot(2, 0x10).value, 28u);
    EXPECT_EQ(back.TotalTextBytes(), 28u + 12u);

    // Saving the loaded image must give the same bytes, which shows that loading lost nothing the
    // file holds.
    ASSERT_TRUE(SaveProfileFile(dir.File("b.fwc"), back, true));
    EXPECT_EQ(ReadFileBytes(dir.File("a.fwc")), ReadFileBytes(dir.File("b.fwc")));
    EXPECT_EQ(ValidateProfileFile(dir.File("b.fwc")), 1);
}

// An empty text beside another is where two entries could end up with the same offset. Each slot
// must still get back its own text, whichever of the two comes first.
TEST(ProfileFile, ProgramAndTextEntriesKeepTheirOwnTextsWhateverTheirLength) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::u16string>> texts; // slot, text of a program entry
    } cases[] = {
        {"an empty text", {{0x20, u""}}},
        {"an empty text before another", {{0x20, u""}, {0x21, u"hello"}}},
        {"a text before an empty one", {{0x20, u"hello"}, {0x21, u""}}},
        {"two texts", {{0x20, u"/usr/bin/true"}, {0x21, u"x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileImage image;
        image.MakeEmpty();
        for (const auto& [slot, text] : c.texts) {
            // The value is left at 0 for both entries; the offsets are worked out when the image
            // is encoded.
            image.Slot(0, slot) = {ASSIGN_PROGRAM, 0, 0, 0, 0};
            image.texts[slot] = text;
        }
        std::vector<uint8_t> file = EncodeProfileFile(image);
        ProfileImage back;
        ASSERT_TRUE(DecodeProfileFile(file.data(), file.size(), back));
        for (const auto& [slot, text] : c.texts)
            EXPECT_EQ(back.texts[slot], text);
        EXPECT_EQ(back.TotalTextBytes(), image.TotalTextBytes());
        EXPECT_EQ(EncodeProfileFile(back), file);
    }
}

TEST(ProfileFile, ValidationRejectsBadHeadersAndDamagedContents) {
    TempDir dir;
    ProfileImage empty;
    empty.MakeEmpty();
    const std::vector<uint8_t> minimal = EncodeProfileFile(empty);
    // A header of 64 bytes and four tables of 512 entries of 16 bytes: 64 + 4 * 8192 = 32832.
    // Macro records of 32512 bytes follow, then the texts.
    ASSERT_EQ(minimal.size(), 32832u);
    ProfileImage sample = SampleImage();
    const std::vector<uint8_t> full = EncodeProfileFile(sample);
    const size_t textAt = 32832 + 32512;

    struct Case {
        const char* what;
        // Points to one of the two sound files above. The loop changes a copy, so no case sees the
        // damage of another.
        const std::vector<uint8_t>* base;
        std::function<void(std::vector<uint8_t>&)> change;
        bool valid;
        bool formatMessage;
    } cases[] = {
        {"the empty profile", &minimal, [](auto&) {}, true, false},
        {"longer than its header says", &full, [](auto& f) { f.resize(f.size() + 100, 7); }, true,
         false},
        {"file size field 32831", &minimal,
         [](auto& f) { PutU32(f.data() + 8, 32831), Rechecksum(f); }, false, true},
        {"101 macros", &minimal,
         [](auto& f) {
             PutU16(f.data() + 14, 101);
             // The size field at byte 8 is raised to fit 101 records, 32832 + 101 * 32512 =
             // 3316544, so the two header fields agree with each other and the count is what goes
             // beyond the limit.
             PutU32(f.data() + 8, 32832 + 101 * 32512);
             Rechecksum(f);
         },
         false, true},
        {"flag 2", &minimal, [](auto& f) { f[30] = 2, Rechecksum(f); }, false, true},
        {"checksum off by one", &minimal, [](auto& f) { f[31] = uint8_t(f[31] + 1); }, false, true},
        {"shorter than its header says", &full, [](auto& f) { f.resize(f.size() - 1); }, false,
         true},
        {"text offset outside the string area", &full,
         [](auto& f) { PutU32(f.data() + 64 + 2 * 8192 + 0x10 * 16 + 4, 4000); }, false, true},
        {"text without terminator", &full, [&](auto& f) { f[f.size() - 2] = 'x'; }, false, true},
        {"macro record without name terminator", &full,
         [](auto& f) { std::fill(f.begin() + 32832, f.begin() + 32832 + 500, 0x41); }, false, true},
        {"shorter than the fixed block", &minimal, [](auto& f) { f.resize(1000); }, false, true},
        {"macro id 0", &full, [](auto& f) { PutU16(f.data() + 32832 + 506, 0); }, false, true},
        {"macro id 101", &full, [](auto& f) { PutU16(f.data() + 32832 + 506, 101); }, false, true},
        // Each text starts where the one of the slot before ends.
        {"texts out of slot order", &full,
         [](auto& f) {
             // An entry's value lies at 64 + table * 8192 + slot * 16 + 4, here 8772. The offsets
             // 12 and 0 are those of "Hello" packed first, but table 1 comes before table 2, so
             // the order is wrong.
             PutU32(f.data() + 64 + 8192 + 0x20 * 16 + 4, 12);
             PutU32(f.data() + 64 + 2 * 8192 + 0x10 * 16 + 4, 0);
         },
         false, true},
        {"two entries sharing one text", &full,
         [](auto& f) { PutU32(f.data() + 64 + 2 * 8192 + 0x10 * 16 + 4, 0); }, false, true},
    };
    (void)textAt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = *c.base;
        c.change(bytes);
        std::string path = dir.File("case.fwc");
        ASSERT_TRUE(WriteFileBytes(path, Bytes(bytes)));
        test::RecordingPrompts prompts;
        EXPECT_EQ(ValidateProfileFile(path), c.valid ? 1 : 0);
        // Counted before the load below, so this is the number of messages from validation alone.
        ASSERT_EQ(prompts.messages.size(), c.formatMessage ? 1u : 0u);
        if (c.formatMessage) {
            EXPECT_NE(prompts.messages[0].find(path), std::string::npos);
        }
        // Starts with content of its own, so a refused load can be seen to leave the macros as
        // they were.
        ProfileImage untouched = SampleImage();
        EXPECT_EQ(LoadProfileFile(path, untouched), c.valid ? 1 : 0);
        if (!c.valid) {
            EXPECT_EQ(untouched.macros, SampleImage().macros);
        }
    }
    EXPECT_EQ(ValidateProfileFile(dir.File("missing.fwc")), 0);
}

TEST(ProfileFile, ValuesTheKeyboardCannotTakeAreRefusedNamingTheFirst) {
    TempDir dir;
    const size_t a = 0x1E, b = 0x30; // the slots of keys A and B
    struct Case {
        const char* what;
        std::function<void(ProfileImage&)> change;
        // The limits are tested from both sides: function 255 passes and 256 does not, likewise
        // media 17 and 18, and pauses of 40000 and 40001 ms.
        const char* named; // in the message; null when the file is valid
    } cases[] = {
        {"function 256",
         [&](auto& i) {
             i.Slot(0, a) = {ASSIGN_FUNCTION, 0, 256, 0, 0};
         },
         "profile 1, key A: keyboard function 256"},
        {"function 255",
         [&](auto& i) {
             i.Slot(0, a) = {ASSIGN_FUNCTION, 0, 255, 0, 0};
         },
         nullptr},
        {"key code beyond 16 bits",
         [&](auto& i) {
             i.Slot(1, a) = {ASSIGN_KEY, 0, 0x1001E, 0, 0};
         },
         "profile 2, key A: key code 0x1001E"},
        {"key code 0xFFFF",
         [&](auto& i) {
             // Fits in 16 bits and is refused all the same, so the width is not the only rule for
             // key codes.
             i.Slot(0, a) = {ASSIGN_KEY, 0, 0xFFFF, 0, 0};
         },
         "key code 0xFFFF"},
        {"an extra key as target",
         [&](auto& i) {
             i.Slot(0, a) = {ASSIGN_KEY, 0, 0x200, 0, 0};
         },
         "key code 0x200"},
        {"media 18",
         [&](auto& i) {
             i.Slot(2, b) = {ASSIGN_MEDIA, 0, 18, 0, 0};
         },
         "profile 3, key B: media function 18"},
        {"media 17",
         [&](auto& i) {
             i.Slot(2, b) = {ASSIGN_MEDIA, 0, 17, 0, 0};
         },
         nullptr},
        {"type 9",
         [&](auto& i) {
             i.Slot(0, kExtraKeySlotFirst) = {9, 0, 0, 0, 0};
         },
         "key G1: assignment type 9"},
        {"type 9 in the spare table",
         [&](auto& i) {
             // The file has four tables but the keyboard three profiles, so a bad type in the last
             // table does not make the file invalid.
             i.Slot(3, a) = {9, 0, 0, 0, 0};
         },
         nullptr},
        {"a missing macro",
         [&](auto& i) {
             // The sample's only macro has id 4.
             i.Slot(0, a) = {ASSIGN_MACRO, 0, 7, 0, 0};
         },
         "macro 7 (the file holds no such macro)"},
        {"cycles 0", [](auto& i) { i.macros[0].cycles = 0; }, "played 0 times"},
        {"a pause too long", [](auto& i) { i.macros[0].actions[1].delay = 40001; },
         "action 2: pause of 40001 ms"},
        {"a pause of 40 s", [](auto& i) { i.macros[0].actions[1].delay = 40000; }, nullptr},
        {"state 2", [](auto& i) { i.macros[0].actions[0].state = 2; }, "action 1: state 2"},
        {"two bad entries",
         [&](auto& i) {
             // The entry of profile 2 is set first, yet the message must name profile 1: the order
             // in the file decides, not the order of the changes.
             i.Slot(1, a) = {ASSIGN_MEDIA, 0, 99, 0, 0};
             i.Slot(0, b) = {ASSIGN_FUNCTION, 0, 300, 0, 0};
         },
         "profile 1, key B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileImage image = SampleImage();
        c.change(image);
        const std::string path = dir.File("values.fwc");
        // Saving does not check the values, so even a bad image reaches the disk and is left for
        // validation to judge.
        ASSERT_TRUE(SaveProfileFile(path, image, false));
        test::RecordingPrompts prompts;
        EXPECT_EQ(ValidateProfileFile(path), c.named ? 0 : 1);
        // One message for a refused file, also when it holds two bad entries.
        ASSERT_EQ(prompts.messages.size(), c.named ? 1u : 0u);
        if (c.named) {
            EXPECT_NE(prompts.messages[0].find(path), std::string::npos);
            EXPECT_NE(prompts.messages[0].find(c.named), std::string::npos) << prompts.messages[0];
        }
    }
}

TEST(ProfileFile, FilesThatCannotBeReadWholeAreRefusedAtOnce) {
    TempDir dir;
    // Every text slot naming one long text: packed in slot order, the texts could never be
    // larger than the file; sharing one text is refused before anything is copied.
    ProfileImage image;
    image.MakeEmpty();
    std::vector<uint8_t> bytes = EncodeProfileFile(image);
    // 100000 characters and a terminator, two bytes each: 200002 bytes.
    const size_t textBytes = 2 * 100000 + 2;
    for (size_t slot = 0; slot < kStringSlotCount; ++slot)
        PutU16(bytes.data() + 64 + slot * 16, ASSIGN_TEXT);
    bytes.resize(bytes.size() + textBytes, 'a');
    // The last character becomes the terminator, so the shared text is well formed and cannot be
    // refused for lacking one.
    bytes[bytes.size() - 1] = bytes[bytes.size() - 2] = 0;
    // The file size at byte 8 and the text size at byte 16 must match the enlarged file, and the
    // checksum is set after both. Otherwise the header would be refused before the texts are
    // looked at.
    PutU32(bytes.data() + 8, uint32_t(bytes.size()));
    PutU32(bytes.data() + 16, uint32_t(textBytes));
    Rechecksum(bytes);
    ASSERT_TRUE(WriteFileBytes(dir.File("shared.fwc"), Bytes(bytes)));
    test::RecordingPrompts prompts;
    EXPECT_EQ(ValidateProfileFile(dir.File("shared.fwc")), 0);
    ProfileImage loaded;
    EXPECT_EQ(LoadProfileFile(dir.File("shared.fwc"), loaded), 0);

    // A pipe or a folder given as the file: refused without waiting for a writer.
    ASSERT_EQ(::mkfifo(dir.File("pipe.fwc").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.fwc"));
    for (const char* name : {"pipe.fwc", "folder.fwc"}) {
        // Something that is not a regular file gives -2, apart from the 0 of a file with bad
        // content; loading gives 0 for both.
        EXPECT_EQ(ValidateProfileFile(dir.File(name)), -2) << name;
        EXPECT_EQ(LoadProfileFile(dir.File(name), loaded), 0) << name;
    }
}

TEST(ProfileFile, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
    TempDir dir;
    ProfileImage image = SampleImage();
    // The new file cannot replace a folder of the same name: the save fails and the folder
    // (standing for the old file) keeps its content.
    std::string path = dir.File("taken.fwc");
    std::filesystem::create_directories(path);
    // Content inside the folder lets the test see that the failed save did not remove or empty it.
    ASSERT_TRUE(WriteFileBytes(path + "/inside", "old"));
    EXPECT_FALSE(SaveProfileFile(path, image, true));
    EXPECT_EQ(ReadFileBytes(path + "/inside"), "old");
    // A folder that cannot be written leaves the old file as it was (not for root, who may).
    std::string folder = dir.File("ro");
    std::filesystem::create_directories(folder);
    std::string kept = folder + "/keep.fwc";
    ASSERT_TRUE(SaveProfileFile(kept, image, true));
    std::string before = ReadFileBytes(kept);
    if (geteuid() != 0) {
        chmod(folder.c_str(), 0555);
        // Makes the image differ from the saved file, so a save that did get through would show in
        // the bytes compared below.
        image.macros.clear();
        EXPECT_FALSE(SaveProfileFile(kept, image, true));
        // Write permission is given back, since nothing inside the folder could be deleted without
        // it.
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(ReadFileBytes(kept), before);
    }
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    // The two are taken.fwc and ro, both made by this test.
    EXPECT_EQ(entries, 2u); // no temporary file left behind
}

TEST(ProfileFile, EmptyProfileHasTheExtraKeyCodesInTheFirstTableOnly) {
    TempDir dir;
    ASSERT_EQ(CreateEmptyProfile(dir.File("new.fwc"), 1, false), 1);
    ProfileImage image;
    ASSERT_EQ(LoadProfileFile(dir.File("new.fwc"), image), 1);
    EXPECT_EQ(image.flag, 1);
    // The extra keys take the slots from 256, and their codes are kept in aux: 0x301 in slot 256
    // and 0x1309 in slot 273. The same field in the second table stays 0.
    EXPECT_EQ(image.Slot(0, 256).aux, 0x301);
    EXPECT_EQ(image.Slot(0, 273).aux, 0x1309);
    EXPECT_EQ(image.Slot(1, 256).aux, 0);
    EXPECT_TRUE(image.macros.empty());
}

} // namespace
} // namespace qelvar
