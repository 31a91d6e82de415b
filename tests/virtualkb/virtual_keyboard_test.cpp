/*
 * Exercises the virtual keyboard and its HID transport without hardware. Most cases pass command
 * frames to HandleCommand, then check the status in the answer and the memory behind it. Writes
 * belong between command 1, which opens a group, and command 2, which closes it. The state file
 * cases attach several keyboard objects to one file in place of separate programs, and the
 * transport cases list, open and read the virtual interfaces.
 */
#include "virtualkb/virtual_hid_transport.h"
#include "virtualkb/virtual_keyboard.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace qelvar {
namespace {

// Builds a frame without data: Frame(1) opens a write group, Frame(2) closes it, and a read gives
// the length and offset it wants.
VkReport Frame(uint8_t command, uint8_t length = 0, uint16_t offset = 0) {
    return MakeVkFrame(command, length, offset);
}

TEST(VirtualKeyboard, FactoryMapsHoldBothModelsKeysAndFiller) {
    VirtualKeyboard k126(VirtualKeyboardConfig::Model126());
    VirtualKeyboard k128(VirtualKeyboardConfig::Model128());
    auto m126 = k126.FactoryKeyMap();
    auto m128 = k128.FactoryKeyMap();
    // Each matrix position takes three bytes, so 126 positions make 378. Position 64 starts at
    // byte 64 * 3 = 192 and ends before 195.
    ASSERT_EQ(m126.size(), 378u);
    ASSERT_EQ(m128.size(), 512u);
    // A at matrix position 64 is HID usage 4; left Ctrl at 105 is modifier bit 0x01; G9 at 125.
    EXPECT_EQ(std::vector<uint8_t>(m126.begin() + 64 * 3, m126.begin() + 65 * 3),
              (std::vector<uint8_t>{2, 2, 0x04}));
    EXPECT_EQ(std::vector<uint8_t>(m126.begin() + 105 * 3, m126.begin() + 106 * 3),
              (std::vector<uint8_t>{2, 1, 0x01}));
    EXPECT_EQ(std::vector<uint8_t>(m126.begin() + 125 * 3, m126.begin() + 126 * 3),
              (std::vector<uint8_t>{6, 0xA2, 9}));
    // Compares the first 378 bytes only; the size assertions above guarantee that the longer map
    // has them.
    EXPECT_TRUE(std::equal(m126.begin(), m126.end(), m128.begin()));
    // 128 positions of three bytes end at 384, and the remaining 128 bytes up to 512 are filler.
    EXPECT_TRUE(std::all_of(m128.begin() + 384, m128.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(k126.KeyMap(2), m126);
}

TEST(VirtualKeyboard, AnswersAreEchoedAndAnswersCanBeDroppedOrRejected) {
    VirtualKeyboard kb;
    // Reads the 44-byte state block. The answer repeats the command at index 3, has its status at
    // 7 and its data from 8, so byte 11 of the block is found at 19.
    auto f = Frame(3, 44, 0);
    auto answer = kb.HandleCommand(f.data(), f.size());
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[3], 3);
    EXPECT_EQ((*answer)[7], 0);
    EXPECT_EQ((*answer)[8 + 11], 128); // macro capacity units

    // Only one answer is lost; the same frame sent again is answered.
    kb.DropNextAnswers(1);
    EXPECT_FALSE(kb.HandleCommand(f.data(), f.size()));
    EXPECT_TRUE(kb.HandleCommand(f.data(), f.size()));
    // The rejection applies to the second command from here and is then used up, hence the
    // statuses 0, 0xFF and 0.
    kb.RejectCommand(2, 0xFF);
    EXPECT_EQ((*kb.HandleCommand(f.data(), f.size()))[7], 0);
    EXPECT_EQ((*kb.HandleCommand(f.data(), f.size()))[7], 0xFF);
    EXPECT_EQ((*kb.HandleCommand(f.data(), f.size()))[7], 0);

    // A read of 56 bytes is accepted in a later test, so 57 is one too many. The state block is
    // likewise refused when asked for with 40 bytes instead of its 44.
    auto tooLong = Frame(5, 57, 0);
    EXPECT_EQ((*kb.HandleCommand(tooLong.data(), tooLong.size()))[7], 0xFE);
    auto wrongState = Frame(3, 40, 0);
    EXPECT_EQ((*kb.HandleCommand(wrongState.data(), wrongState.size()))[7], 0xFE);
}

// Sends a frame; the answer's status, or -1 for no answer.
int Status(VirtualKeyboard& kb, VkReport frame) {
    auto answer = kb.HandleCommand(frame.data(), frame.size());
    return answer ? (*answer)[7] : -1;
}

// Repeats one value over the data bytes: WriteFrame(6, 1, 15, 2) puts a 2 at offset 15 of the
// lighting area.
VkReport WriteFrame(uint8_t command, uint8_t length, uint16_t offset, uint8_t fill) {
    return MakeVkFrame(command, length, offset, std::vector<uint8_t>(length, fill));
}

TEST(VirtualKeyboard, WritesOutsideABeginEndPairAreProtocolErrors) {
    VirtualKeyboard kb;
    const auto params = WriteFrame(6, 1, 15, 2); // report rate of profile 0
    EXPECT_EQ(Status(kb, params), 0xFE);
    EXPECT_EQ(kb.ProtocolErrors(), 1u);
    EXPECT_EQ(kb.LightingArea()[15], 0); // refused, not carried out

    EXPECT_EQ(Status(kb, Frame(1)), 0);
    EXPECT_EQ(Status(kb, Frame(1)), 0); // a begin sent again after a lost answer
    EXPECT_EQ(Status(kb, params), 0);
    EXPECT_EQ(kb.LightingArea()[15], 2);
    EXPECT_EQ(Status(kb, Frame(2)), 0);
    EXPECT_EQ(Status(kb, Frame(2)), 0); // an end sent again: no write, no error
    EXPECT_EQ(Status(kb, params), 0xFE);
    EXPECT_EQ(Status(kb, Frame(3, 44, 0)), 0); // reads need no frame
    // The two errors are the write before the first begin and the one after the end; the repeated
    // begin and end and the read add none.
    EXPECT_EQ(kb.ProtocolErrors(), 2u);

    // A keyboard that loses power forgets the open group.
    EXPECT_EQ(Status(kb, Frame(1)), 0);
    kb.Unplug();
    kb.Replug();
    EXPECT_FALSE(kb.FrameOpen());
    EXPECT_EQ(Status(kb, params), 0xFE);

    kb.SetStrictFraming(false); // counted, but carried out
    EXPECT_EQ(Status(kb, WriteFrame(6, 1, 15, 3)), 0);
    EXPECT_EQ(kb.LightingArea()[15], 3);
    // The third error is the write after replugging, the fourth the one just carried out with
    // strict framing off.
    EXPECT_EQ(kb.ProtocolErrors(), 4u);
}

TEST(VirtualKeyboard, TheStateBlockIsStoredAsWritten) {
    VirtualKeyboard kb;
    EXPECT_EQ(Status(kb, Frame(1)), 0);
    // Fills the block with an arbitrary pattern, so a keyboard that changed or skipped a byte
    // while storing it would fail the comparison.
    std::vector<uint8_t> written(44, 0x5A);
    written[10] = 1; // the active profile
    const auto block = MakeVkFrame(4, 44, 0, written);
    EXPECT_EQ(Status(kb, block), 0);
    auto stored = kb.StateBlock();
    // The data follows eight header bytes in the frame.
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), block.begin() + 8));
    // Byte 10 takes effect as well as being stored.
    EXPECT_EQ(kb.ActiveProfile(), 1);
}

TEST(VirtualKeyboard, KeyboardSideActionsReportEventsOnTheConsumerCollection) {
    VirtualKeyboard kb;
    std::vector<std::vector<uint8_t>> reports;
    // Copies the bytes during the call, so the reports can be examined later.
    kb.SetEventSink([&](const uint8_t* r, size_t n) { reports.emplace_back(r, r + n); });
    kb.PressProfileKey(1);
    EXPECT_EQ(kb.ActiveProfile(), 1);
    // Each profile has 42 bytes of lighting settings, so offset 42 is the first byte of profile 1,
    // the active one.
    uint8_t before = kb.LightingArea()[42];
    kb.PressLightingKey();
    EXPECT_NE(kb.LightingArea()[42], before);
    kb.SendEvent(0x1811);
    // Three actions make six reports, each event being followed by a second report, so the events
    // sit at 0, 2 and 4.
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[0], (std::vector<uint8_t>{3, 0x02, 0x04}));
    EXPECT_EQ(reports[1], (std::vector<uint8_t>{3, 0, 0}));
    EXPECT_EQ(reports[2], (std::vector<uint8_t>{3, 0x01, 0x04}));
    // The event code follows the leading 3 with its low byte first: 0x1811 becomes 0x11, 0x18.
    EXPECT_EQ(reports[4], (std::vector<uint8_t>{3, 0x11, 0x18}));
    kb.Unplug();
    kb.SendEvent(0x1810);
    // The count stays at six because an unplugged keyboard reports nothing.
    EXPECT_EQ(reports.size(), 6u);
}

TEST(VirtualKeyboard, StateFileKeepsTheMemoryAndRefusesTheOtherModel) {
    test::TempDir dir;
    std::string path = dir.File("kb.state");
    {
        // This keyboard is gone before the next one attaches, so what the second block finds can
        // only come from the file.
        VirtualKeyboard kb;
        ASSERT_TRUE(kb.AttachStateFile(path));
        std::vector<uint8_t> map(378, 0x11);
        kb.SetKeyMap(1, map);
        kb.SetMacroCapacityUnits(4);
        kb.PressProfileKey(2); // saves
    }
    {
        VirtualKeyboard kb;
        ASSERT_TRUE(kb.AttachStateFile(path));
        EXPECT_EQ(kb.KeyMap(1), std::vector<uint8_t>(378, 0x11));
        EXPECT_EQ(kb.ActiveProfile(), 2);
        EXPECT_EQ(kb.StateBlock()[11], 4);
        // Four capacity units give 512 bytes, which makes one unit 128 bytes.
        EXPECT_EQ(kb.MacroArea().size(), 512u);
    }
    VirtualKeyboard other(VirtualKeyboardConfig::Model128());
    std::string error;
    // The file was saved by the default model, whose key maps have 378 bytes, so the 128-key model
    // has to refuse it.
    EXPECT_FALSE(other.AttachStateFile(path, &error));
    EXPECT_NE(error.find("other keyboard model"), std::string::npos);
    std::string damaged = test::ReadFileBytes(path);
    // The state block starts at 8 + 16 + 4 = 28, which puts its byte 10 at index 38. No profile
    // has the number 200, so the loader must notice the damage.
    damaged[8 + 16 + 4 + 10] = char(200); // the active profile inside the state block
    test::WriteFileBytes(dir.File("damaged"), damaged);
    VirtualKeyboard same;
    EXPECT_FALSE(same.AttachStateFile(dir.File("damaged"), &error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    test::WriteFileBytes(dir.File("junk"), "not a state file");
    EXPECT_FALSE(other.AttachStateFile(dir.File("junk")));
    // A refused file keeps its content, so attaching to a wrong path does not overwrite what is
    // there.
    EXPECT_EQ(test::ReadFileBytes(dir.File("junk")), "not a state file");
}

TEST(VirtualKeyboard, AStateFileThatCannotBeReadIsNamedAndLeftAlone) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    VirtualKeyboard kb;
    std::string error;
    EXPECT_FALSE(kb.AttachStateFile(dir.File("folder"), &error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    // The failed attach must not have replaced the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
}

TEST(VirtualKeyboard, ProcessesSharingAStateFileSeeEachOthersWritesAndLoseNone) {
    test::TempDir dir;
    const std::string path = dir.File("kb.state");
    // Each object has its own memory, so one can learn of the other's writes only through the
    // file.
    VirtualKeyboard a, b; // two programs on one keyboard
    ASSERT_TRUE(a.AttachStateFile(path));
    ASSERT_TRUE(b.AttachStateFile(path));
    const auto before = test::ReadFileBytes(path);

    // Reads change nothing on disk.
    EXPECT_EQ(Status(b, Frame(3, 44, 0)), 0);
    EXPECT_EQ(test::ReadFileBytes(path), before);

    // A writes the report rate of profile 0, B that of profile 1: both are kept, and each sees
    // the other's.
    for (auto [kb, offset] : {std::pair{&a, 15}, std::pair{&b, 42 + 15}}) {
        // The offsets are 15 for profile 0 and 42 + 15 = 57 for profile 1. B must take in A's
        // change before it saves its own, or its older memory would put the previous value back at
        // 15.
        EXPECT_EQ(Status(*kb, Frame(1)), 0);
        EXPECT_EQ(Status(*kb, WriteFrame(6, 1, uint16_t(offset), 3)), 0);
        EXPECT_EQ(Status(*kb, Frame(2)), 0);
    }
    EXPECT_EQ(Status(a, Frame(5, 56, 42)), 0); // any command brings A up to date
    EXPECT_EQ(a.LightingArea()[15], 3);
    EXPECT_EQ(a.LightingArea()[42 + 15], 3);

    // One that only read saves nothing when it goes, so it never undoes later writes.
    {
        VirtualKeyboard reader;
        ASSERT_TRUE(reader.AttachStateFile(path));
        EXPECT_EQ(Status(reader, Frame(3, 44, 0)), 0);
        // A writes after the reader's last command, so the reader holds outdated memory when it is
        // destroyed at the end of this block. The rate of profile 2 is at 84 + 15 = 99.
        EXPECT_EQ(Status(a, Frame(1)), 0);
        EXPECT_EQ(Status(a, WriteFrame(6, 1, 84 + 15, 2)), 0);
        EXPECT_EQ(Status(a, Frame(2)), 0);
    }
    // A newly attached keyboard shows what the file really holds, independent of the memory of A
    // and B.
    VirtualKeyboard later;
    ASSERT_TRUE(later.AttachStateFile(path));
    EXPECT_EQ(later.LightingArea()[84 + 15], 2);
    EXPECT_EQ(later.LightingArea()[42 + 15], 3);
}

TEST(VirtualKeyboard, ARunThatHoldsTheStateFileKeepsOthersOutUntilItEnds) {
    test::TempDir dir;
    const std::string path = dir.File("kb.state");
    auto run = std::make_unique<VirtualKeyboard>();
    ASSERT_TRUE(run->AttachStateFile(path, nullptr, StateFileSharing::kLockedForRun));
    VirtualKeyboard other;
    std::string error;
    // The first keyboard still holds the file, so this attach has to give up with a message
    // instead of waiting for good.
    EXPECT_FALSE(other.AttachStateFile(path, &error, StateFileSharing::kLockedForRun,
                                       std::chrono::milliseconds(50)));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_EQ(Status(*run, Frame(1)), 0);
    EXPECT_EQ(Status(*run, WriteFrame(6, 1, 15, 1)), 0);
    EXPECT_EQ(Status(*run, Frame(2)), 0); // saved at the end of the group
    // Destroying the keyboard gives up its hold on the file, so the attach that failed above now
    // succeeds and finds the written rate.
    run.reset();
    ASSERT_TRUE(other.AttachStateFile(path, &error, StateFileSharing::kLockedForRun,
                                      std::chrono::milliseconds(50)))
        << error;
    EXPECT_EQ(other.LightingArea()[15], 1);
}

TEST(VirtualHidTransport, ListsThreeCollectionsPerKeyboardAndForgetsUnpluggedOnes) {
    VirtualHidTransport t;
    auto a = t.AddKeyboard(VirtualKeyboardConfig::Model126());
    t.AddKeyboard(VirtualKeyboardConfig::Model128());
    std::vector<HidInterfaceInfo> list;
    ASSERT_TRUE(t.Enumerate(list));
    // Two keyboards with three entries each: indices 0 to 2 belong to the first, 3 to 5 to the
    // second.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[2].usagePage, 0xFF1C);
    EXPECT_EQ(list[2].usage, 0x92);
    // These two collections share one path, so the path alone does not tell them apart.
    EXPECT_EQ(list[1].path, list[2].path);
    EXPECT_EQ(list[3].vendorId, 0x320F);
    a->Unplug();
    EXPECT_FALSE(t.Exists(list[2].path));
    ASSERT_TRUE(t.Enumerate(list));
    EXPECT_EQ(list.size(), 3u);
    // The list was refilled after the unplugging, so index 2 now belongs to the keyboard that is
    // still present.
    auto conn = t.Open(list[2].path, true, true, false, nullptr);
    ASSERT_TRUE(conn);
    a->Replug();
    EXPECT_TRUE(t.Exists(VirtualKeyboardPath(0, a->Config(), 1)));
    t.SetEnumerationFails(true);
    EXPECT_FALSE(t.Enumerate(list));
}

// A read without time-out sleeps until something happens: unplugging ends it with a failure,
// Interrupt with nothing read; each wakes it at once, not at the next look.
TEST(VirtualHidTransport, AnUnboundedReadEndsAtUnpluggingOrInterrupt) {
    using Clock = std::chrono::steady_clock;
    VirtualHidTransport t;
    auto kb = t.AddKeyboard();
    const std::string path = VirtualKeyboardPath(0, kb->Config(), 1);
    struct Case {
        const char* what;
        std::function<void(HidConnection&)> act;
        int result;
    } cases[] = {
        {"unplugged", [&](HidConnection&) { kb->Unplug(); }, -1},
        {"interrupted", [](HidConnection& c) { c.Interrupt(); }, 0},
    };
    for (const auto& c : cases) {
        // The first case leaves the keyboard unplugged, so each round plugs it in again before
        // opening its own connection.
        kb->Replug();
        auto conn = t.Open(path, true, true, false, nullptr);
        ASSERT_TRUE(conn) << c.what;
        // 99 is neither of the expected results, so it cannot pass for one.
        std::atomic<int> result{99};
        std::atomic<bool> ended{false};
        std::thread reader([&] {
            uint8_t buf[64];
            result = conn->Read(buf, sizeof buf, -1);
            ended = true;
        });
        // Gives the reader time to enter Read; had it ended by now, the read would not have
        // blocked.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(ended) << c.what;
        const auto start = Clock::now();
        c.act(*conn);
        // Joining first makes the result final and ends the thread before the locals it refers to
        // go away. The bound of one second then checks that the action itself woke the read.
        reader.join();
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

} // namespace
} // namespace qelvar
