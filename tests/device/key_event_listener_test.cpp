/*
 * Drives a KeyEventListener with a virtual keyboard and checks what comes out on the window's
 * side. An event sent by keyboard_ is read on the listener's own thread, which turns the codes it
 * knows into timer and tray calls, and contact_ keeps these as strings in the order they came.
 * Because the work happens on another thread, the tests first wait for a call or a state and only
 * then compare the whole list, which also catches calls too many. The last test needs no thread
 * and checks how a code is taken from a HID report.
 */
#include "device_threads_fixture.h"

#include "device/keyboard_events.h"
#include "device/main_window_messages.h"

#include <string>
#include <vector>

namespace qelvar::test {
namespace {

using Calls = std::vector<std::string>;

class KeyEventListenerTest : public DeviceThreadsTest {
protected:
    // Waits for at least this many calls, so a surplus is not noticed here but by the comparison
    // of the full list that follows. A failed assertion leaves only this helper, not the calling
    // test.
    void WaitForCount(const std::string& call, size_t count) {
        ASSERT_TRUE(WaitUntil([&] { return contact_.Count(call) >= count; }))
            << "waiting for " << count << " x " << call;
    }
};

TEST_F(KeyEventListenerTest, EventCodesStartTheirTimersAndOthersChangeNothing) {
    AddKeyboard();
    StartReadingListener();
    // 0x0401 starts timer 1051 and each 0x0402 starts timer 1053; the five codes between them must
    // leave no call behind.
    const std::vector<uint16_t> codes = {0x0401, 0x1801, 0x1802, 0x1803,
                                         0x1804, 0x1234, 0x0402, 0x0402};
    for (uint16_t code : codes)
        keyboard_->SendEvent(code); // each followed by a release, code 0

    // The two 0x0402 events are sent last, so once their second timer call is there the earlier
    // codes have been handled too.
    WaitForCount("timer 1053 0", 2); // two quick profile events restart the timer twice
    // The releases with code 0 must not show up among the seen events.
    EXPECT_EQ(SeenEvents(), codes);
    EXPECT_EQ(contact_.Calls(), (Calls{"timer 1051 0", "timer 1053 0", "timer 1053 0"}));
}

TEST_F(KeyEventListenerTest, SignalledIconAndBackAreShownInEventOrder) {
    AddKeyboard();
    // The return to the connection icon needs a remembered icon to go back to, and no watcher runs
    // here to set one.
    contact_.SetTrayIcon(kTrayModeConnection, kIconConnected); // as an arrival sets it
    StartReadingListener();
    // Back-to-back events start their icon changes at nearly the same moment.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // Without this the wait for two calls would be met at once by those of the round before.
        contact_.ClearCalls();
        keyboard_->SendEvent(EVENT_ICON_SIGNALLED);
        keyboard_->SendEvent(EVENT_ICON_CONNECTION);
        ASSERT_TRUE(WaitUntil([&] { return contact_.Calls().size() >= 2; }));
        // The strings give mode and icon: mode 1 shows the signalled icon, and mode 0 with icon 0
        // goes back to the remembered one.
        EXPECT_EQ(contact_.Calls(), (Calls{"tray 1 0", "tray 0 0"}));
        EXPECT_EQ(contact_.ShownIcon(), kIconConnected);
    }
}

TEST_F(KeyEventListenerTest, RemovalAfterTheSignalledIconShowsNoKeyboard) {
    AddKeyboard();
    // Listener and watcher both run here, so the icon is driven from two threads: the event from
    // one, the removal from the other.
    StartListener();
    StartWatcher();
    ASSERT_TRUE(
        WaitUntil([&] { return contact_.Count(kCallArrival) == 1 && listener_->Reading(); }));
    keyboard_->SendEvent(EVENT_ICON_SIGNALLED);
    // The signalled icon has to be up before the unplugging, otherwise the removal would have
    // nothing to replace.
    ASSERT_TRUE(WaitUntil([&] { return contact_.ShownIcon() == kIconSignalled; }));

    keyboard_->Unplug();
    WaitForCount(kCallTrayNoKeyboard, 1);
    EXPECT_EQ(contact_.ShownIcon(), kIconNoKeyboard);
    EXPECT_TRUE(WaitUntil([&] { return !listener_->Reading(); }));
}

TEST_F(KeyEventListenerTest, UnplugEndsTheReadAndReplugLetsEventsFlowAgain) {
    AddKeyboard();
    KeyEventListener& listener = StartReadingListener();
    keyboard_->Unplug();
    ASSERT_TRUE(WaitUntil([&] { return !listener.Reading(); }));
    keyboard_->SendEvent(EVENT_LIGHTING_CHANGED); // unplugged: nothing reaches the host

    keyboard_->Replug();
    ASSERT_TRUE(WaitUntil([&] { return listener.Reading(); }));
    keyboard_->SendEvent(EVENT_LIGHTING_CHANGED);
    WaitForCount("timer 1051 0", 1);
    // Exactly one timer call proves that the event sent while unplugged was not kept and delivered
    // after the replug.
    EXPECT_EQ(contact_.Calls(), (Calls{"timer 1051 0"}));
}

TEST_F(KeyEventListenerTest, KeyboardsWithOtherProductIdsAreNotRead) {
    AddKeyboard({0x0C45, 0x5000, 126, 378, 128});
    KeyEventListener& listener = StartListener();
    // Both checks below would hold trivially before the listener had looked for a keyboard.
    ASSERT_TRUE(WaitUntil([&] { return listener.Searches() >= 1; }));
    EXPECT_FALSE(listener.Reading());
    EXPECT_FALSE(EventChannel().IsOpen());
}

TEST_F(KeyEventListenerTest, StopEndsAWaitingReadOrASearch) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "reading" : "searching");
        // The second round uses the keyboard added in the first and only unplugs it.
        if (!keyboard_)
            AddKeyboard();
        if (present) {
            keyboard_->Replug();
            StartReadingListener();
        } else {
            keyboard_->Unplug();
            StartListener();
            ASSERT_TRUE(WaitUntil([&] { return listener_->Searches() >= 1; }));
        }
        // True means the thread was joined within the limit, whether it was waiting in a read or
        // between two searches.
        EXPECT_TRUE(listener_->Stop(kDeviceThreadJoinTimeout));
        EXPECT_FALSE(EventChannel().IsOpen());
    }
}

// The code is the first usage of the first item, and only if that item is a button list belonging
// to the received report. For ownReport the id 3 equals the list's reportId, so usageList[0],
// 0x0401, is returned; otherReport carries id 4 and gives 0, although the list still holds 0x0401
// from earlier.
TEST(EventCodeOf, TakesTheFirstUsageOfAListFilledFromThisReport) {
    HidUsageItem list;
    list.isButtonList = true;
    list.reportId = 3;
    list.usageList = {0x0401, 0};
    HidUsageItem value;
    value.reportId = 3;
    // Carries the same number as the list, so taking the code from a value item would give 0x0401
    // instead of the expected 0.
    value.usageMinimum = 0x0401;
    HidUsageItem unnumbered = list;
    // With reportId 0 the report's first byte is not compared, so even the report starting with 4
    // yields 0x0401.
    unnumbered.reportId = 0;
    // Copied from the numbered list, so its id still matches and only the missing usage leads to
    // 0.
    HidUsageItem empty = list;
    empty.usageList.clear();

    const uint8_t ownReport[3] = {3, 0x01, 0x04};
    const uint8_t otherReport[3] = {4, 0x01, 0x04};
    struct Case {
        const char* name;
        std::vector<HidUsageItem> items;
        const uint8_t* report;
        size_t length;
        uint16_t code;
    };
    const Case cases[] = {
        {"usage list of this report", {list, value}, ownReport, 3, 0x0401},
        {"report of another number keeps old usages", {list}, otherReport, 3, 0},
        {"first item is a value", {value, list}, ownReport, 3, 0},
        {"unnumbered reports", {unnumbered}, otherReport, 3, 0x0401},
        {"list of length 0", {empty}, ownReport, 3, 0},
        {"no items", {}, ownReport, 3, 0},
        {"empty report", {list}, ownReport, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventCodeOf(c.items, c.report, c.length), c.code) << c.name;
}

} // namespace
} // namespace qelvar::test
