/*
 * Checks the keyboard's command exchange at three levels: the bytes and checksum of a single
 * frame, the retries and result codes against a scripted transport, and whole commands against a
 * virtual keyboard that keeps its own state. A test installs a transport, connects the command
 * channel, calls a command, and then compares the result with the reports that arrived. The
 * transport and the channel are shared by the whole process, so each test has to disconnect before
 * its transport is replaced or destroyed. Writes to the virtual keyboard also need an open
 * configuration group first.
 */
#include "device/command_protocol.h"

#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "support/fake_transport.h"
#include "support/virtual_keyboard_fixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

namespace qelvar {
namespace {

using test::FakeTransport;
using test::VirtualKeyboardTest;

// Builds a 64-byte answer with report id 4 in byte 0 and the status in byte 7. The checksum bytes
// stay zero, and the exchange accepts the answer all the same.
std::vector<uint8_t> Answer(uint8_t status) {
    std::vector<uint8_t> r(64, 0);
    r[0] = 4;
    r[7] = status;
    return r;
}

// The sum leaves out the report id and the two checksum bytes themselves. A begin request carries
// no data, length or offset, so its sum is just the command byte, 1.
TEST(CommandFrame, ChecksumCoversBytesThreeToSixtyThree) {
    CommandReport r = CommandReport::Make(CMD_BEGIN_CONFIG);
    r.UpdateChecksum();
    EXPECT_EQ(r.checksumLow, 1);
    EXPECT_EQ(r.checksumHigh, 0);

    // A full payload of 0xFF pushes the sum past 255, so both checksum bytes are put to use. The
    // offset 0x1234 must land low byte first, in bytes 5 and 6.
    r = CommandReport::Make(CMD_WRITE_PARAMS, 56, 0x1234);
    std::fill(std::begin(r.data), std::end(r.data), 0xFF);
    r.UpdateChecksum();
    // 6 + 56 + 0x34 + 0x12 + 56 * 0xFF = 14414
    EXPECT_EQ(r.StoredChecksum(), 6 + 56 + 0x34 + 0x12 + 56 * 0xFF);
    EXPECT_EQ(r.Bytes()[5], 0x34);
    EXPECT_EQ(r.Bytes()[6], 0x12);
}

// The exchange against a scripted device: exact attempts and results.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDeviceState();
        SetHidTransport(&fake_);
    }
    // The channel is closed while its transport is still installed; fake_ is destroyed only after
    // this returns.
    void TearDown() override {
        DisconnectCommandChannel();
        SetHidTransport(nullptr);
        ResetDeviceState();
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Connect() { ASSERT_EQ(ConnectCommandChannel().result, DiscoveryResult::Connected); }
    FakeTransport fake_;
};

TEST_F(ExchangeTest, NothingIsSentWhileNoKeyboardIsConnected) {
    uint8_t buf[512] = {};
    EXPECT_EQ(BeginConfig(), ERR_NO_ANSWER);
    EXPECT_EQ(ReadDeviceStateBlock(buf), ERR_NO_ANSWER);
    EXPECT_EQ(WriteKeyMap(buf, 0), ERR_NO_ANSWER);
    // EnterBootMode reports 1 for sent and 0 for not sent, unlike the commands above, which return
    // result codes.
    EXPECT_EQ(EnterBootMode(), 0);
    EXPECT_EQ(fake_.WriteCount(), 0u);
}

TEST_F(ExchangeTest, RetriesUntilAnAnswerAndGivesUpAfterFourWrites) {
    Connect();
    // The index counts writes from 0, so the first request gets no answer and the second does.
    fake_.SetResponder([](const FakeTransport::Bytes&, size_t index) {
        return index == 1 ? std::optional(Answer(0)) : std::nullopt;
    });
    EXPECT_EQ(SendTestCommand(), RESULT_OK);
    EXPECT_EQ(fake_.WriteCount(), 2u);
    EXPECT_EQ(fake_.Written(0), fake_.Written(1)); // the same request again

    fake_.SetResponder(nullptr);
    EXPECT_EQ(SendTestCommand(), ERR_NO_ANSWER);
    // The count runs on over both commands: two writes from the first and four unanswered attempts
    // from this one.
    EXPECT_EQ(fake_.WriteCount(), 2u + 4u);
}

TEST_F(ExchangeTest, StatusBytesAndWriteFailuresMapToResults) {
    Connect();
    struct Case {
        uint8_t status;
        int result;
    } cases[] = {{0x00, RESULT_OK},
                 {0x01, RESULT_OK},
                 {0xFF, ERR_DEVICE_FAILED},
                 {0xFE, ERR_DEVICE_REJECTED}};
    for (const auto& c : cases) {
        // The responder holds a reference to c, so each turn installs a new one before it sends.
        fake_.SetResponder([&](const FakeTransport::Bytes&, size_t) { return Answer(c.status); });
        EXPECT_EQ(BeginConfig(), c.result) << int(c.status);
    }
    size_t before = fake_.WriteCount();
    fake_.SetFailWrites(true);
    EXPECT_EQ(BeginConfig(), ERR_WRITE_FAILED);
    EXPECT_EQ(fake_.WriteCount(), before); // no retry after a failed write
}

class ProtocolTest : public VirtualKeyboardTest {};

struct Request {
    uint8_t command, length;
    uint16_t offset;
};

// Decodes each report the keyboard received: command in byte 3, length in byte 4, and the offset
// in bytes 5 and 6, low byte first, so f4 02 gives 756.
std::vector<Request> Requests(const VirtualKeyboard& kb) {
    std::vector<Request> out;
    for (const auto& r : kb.ReceivedReports())
        out.push_back({r[3], r[4], uint16_t(r[5] | r[6] << 8)});
    return out;
}

// A profile's map starts at the profile number times the map size. For 126 keys that is 2 * 378 =
// 756, and six chunks of 56 leave 42 bytes. For 128 keys it is 1 * 512, and nine chunks leave 8.
TEST_F(ProtocolTest, KeyMapsTravelInChunksAtTheProfilesOffsets) {
    struct Case {
        VirtualKeyboardConfig model;
        int profile;
        std::vector<uint16_t> offsets;
        uint8_t lastLength;
    } cases[] = {
        {VirtualKeyboardConfig::Model126(), 2, {756, 812, 868, 924, 980, 1036, 1092}, 42},
        {VirtualKeyboardConfig::Model128(),
         1,
         {512, 568, 624, 680, 736, 792, 848, 904, 960, 1016},
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.keyCount);
        // Each case gets a transport of its own, so that the connect can find only the model under
        // test.
        VirtualHidTransport transport;
        auto kb = transport.AddKeyboard(c.model);
        kb->SetLatency(std::chrono::microseconds(0));
        SetHidTransport(&transport);
        Connect();
        std::vector<uint8_t> map(512);
        ASSERT_EQ(ReadKeyMap(map.data(), c.profile), RESULT_OK);
        auto reqs = Requests(*kb);
        ASSERT_EQ(reqs.size(), c.offsets.size());
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(reqs[i].command, CMD_READ_KEY_MAP);
            EXPECT_EQ(reqs[i].offset, c.offsets[i]);
            EXPECT_EQ(reqs[i].length, i + 1 < c.offsets.size() ? 56 : c.lastLength);
        }
        // The buffer has room for the larger map, so only the model's own map size is compared.
        EXPECT_EQ(std::vector<uint8_t>(map.begin(), map.begin() + c.model.keyMapSize),
                  kb->KeyMap(c.profile));
        // The local transport dies at the end of this turn. The channel must let go of it first,
        // and the fixture's transport goes back in place for the next turn and for tear-down.
        DisconnectCommandChannel();
        SetHidTransport(&transport_);
    }
}

// The profile is checked before anything is sent, and a transfer of length zero succeeds without a
// report.
TEST_F(ProtocolTest, BadProfileAndEmptyTransfersSendNothing) {
    auto kb = AddKeyboard();
    Connect();
    std::vector<uint8_t> map(512);
    EXPECT_EQ(ReadKeyMap(map.data(), 3), ERR_BAD_PROFILE);
    EXPECT_EQ(WriteKeyMap(map.data(), -1), ERR_BAD_PROFILE);
    EXPECT_EQ(ReadMacroArea(map.data(), 0), RESULT_OK);
    EXPECT_EQ(WriteMacroArea(map.data(), 0), RESULT_OK);
    EXPECT_EQ(kb->ReceivedCount(), 0u);
}

// Writes belong in a group: the keyboard refuses them outside one.
void BeginGroup(VirtualKeyboard& kb) {
    ASSERT_EQ(BeginConfig(), RESULT_OK);
    // Forgets the begin request, so that counts and indexes in the tests start at their own first
    // write.
    kb.ClearReceived();
}

TEST_F(ProtocolTest, RejectedThirdChunkStopsTheWriteAfterTwoChunks) {
    auto kb = AddKeyboard();
    Connect();
    BeginGroup(*kb);
    std::vector<uint8_t> before = kb->KeyMap(0);
    std::vector<uint8_t> map(378);
    std::iota(map.begin(), map.end(), 0);
    kb->RejectCommand(3);
    EXPECT_EQ(WriteKeyMap(map.data(), 0), ERR_DEVICE_REJECTED);
    EXPECT_EQ(kb->ReceivedCount(), 3u);
    auto after = kb->KeyMap(0);
    // A refused chunk undoes nothing: the two accepted chunks, 2 * 56 = 112 bytes, stay written,
    // and the rest of the map keeps its old content.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 112, map.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 112, after.end(), before.begin() + 112));
}

TEST_F(ProtocolTest, WrittenKeyMapReadsBackAndTheLastChunkKeepsOldPadding) {
    auto kb = AddKeyboard();
    Connect();
    BeginGroup(*kb);
    std::vector<uint8_t> map(378);
    std::iota(map.begin(), map.end(), 7);
    ASSERT_EQ(WriteKeyMap(map.data(), 1), RESULT_OK);
    EXPECT_EQ(kb->KeyMap(1), map);
    auto reports = kb->ReceivedReports();
    ASSERT_EQ(reports.size(), 7u);
    const auto& last = reports[6];
    const auto& previous = reports[5];
    EXPECT_EQ(last[4], 42);
    // Bytes after the 42 data bytes repeat the previous chunk's, and the checksum covers them.
    EXPECT_TRUE(std::equal(last.begin() + 8 + 42, last.end(), previous.begin() + 8 + 42));
    EXPECT_EQ(uint16_t(last[1] | last[2] << 8), FrameChecksum(last.data()));
}

TEST_F(ProtocolTest, KeyboardAnswersChecksumAndRangeErrors) {
    auto kb = AddKeyboard();
    Connect();
    CommandReport frame = CommandReport::Make(CMD_READ_PARAMS, 56, 126); // beyond the 126 bytes
    frame.UpdateChecksum();
    CommandResponse response;
    size_t bytes = 0;
    // Transfer returns RESULT_OK once an answer has arrived, even one that reports an error. The
    // keyboard's verdict has to be read from the answer with MapStatus.
    ASSERT_EQ(Transfer(frame.Bytes(), 64, response.Bytes(), 64, &bytes), RESULT_OK);
    EXPECT_EQ(MapStatus(response), ERR_DEVICE_REJECTED);

    frame = CommandReport::Make(CMD_BEGIN_CONFIG);
    // UpdateChecksum is left out here, as it would put the right value, 1, back.
    frame.checksumLow = 0x55; // wrong on purpose
    ASSERT_EQ(Transfer(frame.Bytes(), 64, response.Bytes(), 64, &bytes), RESULT_OK);
    EXPECT_EQ(MapStatus(response), ERR_DEVICE_FAILED);

    frame = CommandReport::Make(0x42); // no such command
    frame.UpdateChecksum();
    ASSERT_EQ(Transfer(frame.Bytes(), 64, response.Bytes(), 64, &bytes), RESULT_OK);
    EXPECT_EQ(MapStatus(response), ERR_DEVICE_REJECTED);
}

TEST_F(ProtocolTest, StateBlockParamsAndKeyColoursRoundTrip) {
    auto kb = AddKeyboard();
    Connect();
    uint8_t block[44];
    ASSERT_EQ(ReadDeviceStateBlock(block), RESULT_OK);
    EXPECT_EQ(block[11], 128);
    BeginGroup(*kb);
    // The block was read first, so changing this one byte sends all the others back as they were.
    block[10] = 2;
    ASSERT_EQ(WriteDeviceStateBlock(block), RESULT_OK);
    EXPECT_EQ(kb->ActiveProfile(), 2);

    const uint8_t rate = 3;
    // The byte is written at offset 99 and read back through a window that starts at 84, which
    // puts it at index 15.
    ASSERT_EQ(WriteParams(&rate, 1, 84 + 15), RESULT_OK);
    uint8_t params[56];
    ASSERT_EQ(ReadParams(params, 42, 84), RESULT_OK);
    EXPECT_EQ(params[15], 3);

    const uint8_t green[3] = {0, 255, 0};
    ASSERT_EQ(WriteKeyColours(green, 3, 125, 1), RESULT_OK);
    // Profile 1's colours start at 512 and key 125 at 125 * 3 = 375 within them. The further 1
    // picks green, the second of the three colour bytes.
    EXPECT_EQ(kb->KeyColours()[512 + 375 + 1], 255);
    auto last = kb->ReceivedReports().back();
    // The full offset is 512 + 375 = 887 = 0x377, so the low byte is 0x77 and the high byte is 1 +
    // 2 = 3.
    EXPECT_EQ(last[5], uint8_t(375 % 256));
    EXPECT_EQ(last[6], 375 / 256 + 2);
}

TEST_F(ProtocolTest, BootRequestIsUnansweredAndTheKeyboardLeavesTheBus) {
    auto kb = AddKeyboard();
    Connect();
    EXPECT_EQ(EnterBootMode(), 1);
    auto frame = kb->ReceivedReports().at(0);
    EXPECT_EQ(frame[0], 4);
    // This frame departs from the usual layout: the checksum bytes stay zero, and 0xEE stands in
    // both the command and the length byte.
    EXPECT_EQ(frame[1], 0);
    EXPECT_EQ(frame[2], 0);
    EXPECT_EQ(frame[3], 0xEE);
    EXPECT_EQ(frame[4], 0xEE);
    EXPECT_TRUE(kb->InBootMode());
    std::vector<HidInterfaceInfo> list;
    // A bus without a keyboard still enumerates successfully, only with an empty list.
    ASSERT_TRUE(transport_.Enumerate(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(ProtocolTest, AStalledInterfaceFailsTheWriteAndFreesTheChannelForOthers) {
    auto kb = AddKeyboard();
    Connect();
    kb->SetStallWrites(true);
    // Two threads want the channel; each write gives up after its time-out, so neither waits
    // without end behind the other.
    int results[2] = {RESULT_OK, RESULT_OK};
    std::thread other([&] {
        uint8_t block[44];
        results[1] = ReadDeviceStateBlock(block);
    });
    uint8_t block[44];
    results[0] = ReadDeviceStateBlock(block);
    // Each thread writes its own element, and the join comes before both are read, so no lock is
    // needed.
    other.join();
    EXPECT_EQ(results[0], ERR_WRITE_FAILED);
    EXPECT_EQ(results[1], ERR_WRITE_FAILED);
    EXPECT_EQ(kb->ReceivedCount(), 0u);
    // A write that timed out leaves the channel as it was: once the node takes reports again,
    // the keyboard answers.
    kb->SetStallWrites(false);
    EXPECT_EQ(ReadDeviceStateBlock(block), RESULT_OK);
    EXPECT_TRUE(CommandChannel().StillAttached());
}

TEST_F(ProtocolTest, UnpluggedKeyboardFailsTheExchange) {
    auto kb = AddKeyboard();
    Connect();
    kb->Unplug();
    uint8_t block[44];
    // With the node gone the write itself fails, so the result is not the ERR_NO_ANSWER of a
    // silent keyboard.
    EXPECT_EQ(ReadDeviceStateBlock(block), ERR_WRITE_FAILED);
}

} // namespace
} // namespace qelvar
