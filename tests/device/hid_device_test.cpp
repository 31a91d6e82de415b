/*
 * Tests CHidDevice, from listing and opening interfaces to timed reads and parsing reports into
 * items. Most tests install a fake transport whose descriptor and usage they set before opening,
 * then inject reports and look at what Read delivers. Reading and parsing are separate steps: Read
 * fills a buffer, and ParseReport updates the items obtained from the device. Two tests block a
 * second thread in an endless read, to show that closing the device or losing it ends the read
 * with a failure.
 */
#include "device/hid_device.h"

#include "support/fake_transport.h"
#include "support/virtual_keyboard_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qelvar {
namespace {

using test::FakeTransport;

class HidDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { SetHidTransport(&fake_); }
    void TearDown() override { SetHidTransport(nullptr); }
    FakeTransport fake_;
};

// The marker is found whatever its case, and its digits are read as hexadecimal: MI_0A gives 10
// and COL1F gives 31.
TEST(HidDevicePaths, MarkerNumbersAreHexAndZeroWhenAbsent) {
    struct Case {
        const char* path;
        uint32_t mi, col;
    } cases[] = {
        {R"(\\?\hid#vid_0c45&pid_5004&mi_01&col02#7&1a2b)", 1, 2},
        {R"(\\?\HID#VID_320F&PID_5000&MI_0A&COL1F#x)", 0x0A, 0x1F},
        {"/dev/hidraw3", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexNumberAfter(c.path, "&mi_"), c.mi) << c.path;
        EXPECT_EQ(HexNumberAfter(c.path, "&col"), c.col) << c.path;
    }
}

TEST_F(HidDeviceTest, EnumerationListsEveryInterfaceAndNoneIsNoError) {
    CHidDevice dev;
    fake_.SetPresent(false);
    ASSERT_TRUE(dev.Enumerate());
    EXPECT_EQ(dev.PathCount(), 0u);
    // NextPath moves a cursor through the list and returns null past its end. Enumerate rebuilds
    // the list and puts the cursor back at the start.
    EXPECT_EQ(dev.NextPath(), nullptr);
    EXPECT_EQ(dev.FirstPath(), nullptr);

    fake_.SetPresent(true);
    ASSERT_TRUE(dev.Enumerate());
    ASSERT_EQ(dev.PathCount(), 1u);
    EXPECT_EQ(dev.NextPath()->path, fake_.info.path);
    EXPECT_EQ(dev.NextPath(), nullptr);
}

TEST_F(HidDeviceTest, OpenReadsAttributesCapabilitiesAndItems) {
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(fake_.info, true, true, true, false));
    EXPECT_EQ(dev.Attributes().vendorId, 0x0C45);
    EXPECT_EQ(dev.Capabilities().usagePage, 0xFF1C);
    EXPECT_EQ(dev.Capabilities().usage, 0x92);
    EXPECT_EQ(dev.Capabilities().inputReportByteLength, 64);
    EXPECT_EQ(dev.Capabilities().outputReportByteLength, 64);
    EXPECT_EQ(dev.InterfaceNumber(), 1u);
    dev.Close();
    EXPECT_FALSE(dev.IsOpen());
    // Close also clears the capabilities, so nothing from the last device can be mistaken for the
    // next one's.
    EXPECT_EQ(dev.Capabilities().usagePage, 0);

    fake_.descriptor = {0x05, 0x01}; // no collection at all: nothing to open
    EXPECT_FALSE(dev.Open(fake_.info, true, true, true, false));
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_FALSE(dev.Open(std::string(300, 'x'), true, true, true, false));
}

TEST_F(HidDeviceTest, ReadTimesOutWithNothingAndNeverFillsTheBufferLate) {
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(fake_.info, true, true, true, false));
    uint8_t buf[64];
    std::fill(std::begin(buf), std::end(buf), 0xAA);
    // Starts at a value no read here yields, so the zero below shows that a time-out sets the
    // count.
    size_t bytes = 99;
    EXPECT_FALSE(dev.Read(buf, sizeof buf, &bytes, 30));
    EXPECT_EQ(bytes, 0u);
    fake_.Inject(std::vector<uint8_t>(64, 0x04));
    // Leaves time for a read still pending after its time-out to write into buf, which the next
    // check would notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(buf[0], 0xAA); // the report that came after the time-out stays unread
    ASSERT_TRUE(dev.Read(buf, sizeof buf, &bytes, 30));
    EXPECT_EQ(bytes, 64u);
    EXPECT_EQ(buf[0], 0x04);
}

TEST_F(HidDeviceTest, CloseFromAnotherThreadEndsAnInfiniteRead) {
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(fake_.info, true, true, true, false));
    // Stays -1 until the read returns, so the 0 expected below can only come from a read that
    // ended and failed.
    std::atomic<int> result{-1};
    std::thread reader([&] {
        uint8_t buf[64];
        size_t bytes = 0;
        result = dev.Read(buf, sizeof buf, &bytes, kInfinite) ? 1 : 0;
    });
    // Gives the reader time to block inside Read, so that Close meets a read in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dev.Close();
    // The reader uses dev and result by reference and has to end before they go out of scope.
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dev.IsOpen());
}

TEST_F(HidDeviceTest, ReadAndWriteFailWhenTheDeviceGoesAway) {
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(fake_.info, true, true, true, false));
    std::atomic<int> result{-1};
    std::thread reader([&] {
        uint8_t buf[64];
        // The byte count is optional: a null pointer is accepted.
        result = dev.Read(buf, sizeof buf, nullptr, kInfinite) ? 1 : 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    fake_.SetPresent(false);
    reader.join();
    EXPECT_EQ(result, 0);
    uint8_t frame[64] = {4};
    // The device object was never closed here, yet a write to the lost device has to fail as well.
    EXPECT_FALSE(dev.Write(frame, sizeof frame, nullptr, 1000));
}

// A consumer collection whose array reports event codes, and a vendor collection, on one
// interface: the consumer side parses its reports and never sees the vendor's.
TEST_F(HidDeviceTest, SharedInterfaceDeliversOnlyTheCollectionsOwnReports) {
    const auto& d = VirtualHidTransport::VendorInterfaceDescriptor();
    fake_.descriptor.assign(d.begin(), d.end());
    // The descriptor holds more than one collection, and these two values select the consumer one.
    fake_.info.usagePage = 0x0C;
    fake_.info.usage = 0x01;
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(fake_.info, true, false, true, false));
    ASSERT_EQ(dev.Capabilities().usagePage, 0x0C);
    const auto& items = dev.Items(HidReportType::Input);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isButtonList);

    fake_.Inject(std::vector<uint8_t>(64, 0x04)); // a command answer: not ours
    fake_.Inject({0x03, 0x11, 0x18});
    uint8_t* buf = dev.InputReportBuffer();
    size_t bytes = 0;
    // Read skips the injected answer with id 4 by itself, so this first call already returns the
    // 3-byte report.
    ASSERT_TRUE(dev.Read(buf, 3, &bytes, 200));
    ASSERT_EQ(bytes, 3u);
    ASSERT_TRUE(dev.ParseReport(buf, bytes, HidReportType::Input));
    EXPECT_TRUE(items[0].valid);
    // The event code follows the report id low byte first: 0x11, 0x18 gives 0x1811.
    EXPECT_EQ(items[0].usageList[0], 0x1811);

    const uint8_t otherId[3] = {0x07, 0x01, 0x00}; // matches no item: nothing changes
    // A report with a foreign id is not an error: the call succeeds and the items keep their last
    // values.
    ASSERT_TRUE(dev.ParseReport(otherId, 3, HidReportType::Input));
    EXPECT_EQ(items[0].usageList[0], 0x1811);
    const uint8_t released[3] = {0x03, 0x00, 0x00};
    ASSERT_TRUE(dev.ParseReport(released, 3, HidReportType::Input));
    // The release report carries code 0, which replaces the earlier code in the list.
    EXPECT_EQ(items[0].usageList[0], 0);
}

TEST_F(HidDeviceTest, ValueRangeGivesOneItemPerUsage) {
    // Three 8-bit values X, Y, Z declared as one usage range; no button fields.
    fake_.descriptor = {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x19, 0x30, 0x29, 0x32, 0x15,
                        0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02, 0xC0};
    fake_.info.usagePage = 0x01;
    fake_.info.usage = 0x04;
    CHidDevice dev;
    ASSERT_TRUE(dev.Open(fake_.info, true, false, true, false));
    const auto& items = dev.Items(HidReportType::Input);
    ASSERT_EQ(items.size(), 3u);
    // The range counts as one value capability, although it is spread over three items.
    EXPECT_EQ(dev.Capabilities().numberValueCaps[0], 1);
    EXPECT_EQ(dev.Capabilities().numberButtonCaps[0], 0);
    // No report id is in use here, so the first value is already in byte 0.
    const uint8_t report[3] = {10, 20, 30};
    ASSERT_TRUE(dev.ParseReport(report, 3, HidReportType::Input));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(items[i].isButtonList);
        // Items follow the order of the range: usage 0x30 holds 10, 0x31 holds 20 and 0x32 holds
        // 30.
        EXPECT_EQ(items[i].Usage(), 0x30 + i);
        EXPECT_EQ(items[i].RawValue(), 10 * (i + 1));
        EXPECT_TRUE(items[i].valid);
    }
}

} // namespace
} // namespace qelvar
