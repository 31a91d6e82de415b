/*
 * Runs the PresenceWatcher against virtual keyboards that are plugged, pulled, refused or of an
 * unsupported kind. The watcher's thread looks for a keyboard pass by pass, reads its key map and
 * state block into the shared Device() state, and reports arrivals and removals to contact_, which
 * records them in order. The tests change the keyboard from their own thread, wait for a call or
 * for further passes, and then compare the whole call list and the device state. Handlers and
 * start conditions must be set before StartWatcher, since an arrival can follow at once. One test
 * calls the report function directly, without the thread.
 */
#include "device_threads_fixture.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/main_window_messages.h"

#include <atomic>
#include <future>
#include <string>
#include <vector>

namespace qelvar::test {
namespace {

using Calls = std::vector<std::string>;

class PresenceWatcherTest : public DeviceThreadsTest {
protected:
    // Waits until the watcher has completed `more` further passes of its loop.
    void WaitForPasses(uint32_t more) {
        // Counted from the passes completed so far: at 4 passes, asking for 3 waits until 7. The
        // pass under way at the call counts as the first of them, so it may have begun before the
        // test's last change.
        const uint32_t target = watcher_->Passes() + more;
        ASSERT_TRUE(WaitUntil([&] { return watcher_->Passes() >= target; }));
    }
    void WaitForCount(const std::string& call, size_t count) {
        ASSERT_TRUE(WaitUntil([&] { return contact_.Count(call) >= count; }))
            << "waiting for " << count << " x " << call;
    }
    // The command byte of every report the keyboard has received.
    std::vector<int> CommandsReceived(const VirtualKeyboard& keyboard) const {
        std::vector<int> commands;
        for (const auto& r : keyboard.ReceivedReports())
            commands.push_back(r[3]);
        return commands;
    }
};

TEST_F(PresenceWatcherTest, PresentAtNormalStartArrivesOnceAndOpensTheWindowOnce) {
    AddKeyboard();
    // The handler runs on the watcher's thread and the test reads these afterwards from its own,
    // hence the atomics.
    std::atomic<int> readInHandler{0};
    std::atomic<size_t> reportsBeforeHandler{0};
    contact_.SetSendHandler([&](uint32_t message, uint32_t) {
        if (message != kMsgProf)
            return;
        // The window reads the configuration while the watcher waits.
        reportsBeforeHandler = keyboard_->ReceivedCount();
        uint8_t map[kMaxKeyMapSize];
        readInHandler = ReadKeyMap(map, 0);
    });

    StartWatcher();
    WaitForCount(kCallArrival, 1);
    // Further passes give a repeated arrival or a second opening the time to show up in the list.
    WaitForPasses(3); // the first pass reports the state once more; later passes test presence

    EXPECT_EQ(contact_.Calls(), (Calls{kCallArrival, kCallTrayConnected, kCallOpen}));
    EXPECT_EQ(readInHandler.load(), RESULT_OK);
    // Probe: one state-block read; arrival: the factory key map in 7 chunks, the state block.
    std::vector<int> arrival{CMD_READ_DEVICE_STATE};
    // The 378 bytes of the factory map take 7 commands, so with the probe before and the state
    // block after them 9 commands are expected.
    arrival.insert(arrival.end(), 7, CMD_READ_DEFAULT_KEY_MAP);
    arrival.push_back(CMD_READ_DEVICE_STATE);
    std::vector<int> commands = CommandsReceived(*keyboard_);
    // The keyboard has by now also received the handler's own key map read and perhaps commands of
    // later passes. Cutting the list at the count noted in the handler leaves what the arrival
    // itself sent.
    commands.resize(reportsBeforeHandler.load());
    EXPECT_EQ(commands, arrival);

    const DeviceState& d = Device();
    EXPECT_EQ(d.connected.load(), 1);
    EXPECT_EQ(d.keyCount.load(), 126);
    EXPECT_EQ(d.keyMapSize.load(), 378);
    EXPECT_EQ(d.lastReportedState.load(), 1);
    // The flag is 1 once the first look for a keyboard is over; from then on an arrival no longer
    // opens the window.
    EXPECT_EQ(d.startupFlag.load(), 1);
    // This is 16384 and comes from the state block: a later test refuses that block and finds the
    // old capacity unchanged.
    EXPECT_EQ(d.macroCapacity.load(), 128 * 128);
    const FactoryKeyMap map = ConnectedFactoryKeyMap();
    EXPECT_EQ(std::vector<uint8_t>(map.data(), map.data() + map.size), keyboard_->FactoryKeyMap());
}

TEST_F(PresenceWatcherTest, PresentAtHiddenStartArrivesWithoutOpeningTheWindow) {
    AddKeyboard();
    // Set before the watcher starts, this makes the arrival look like a later one, so kCallOpen
    // must be missing below.
    Device().startupFlag = 1;
    StartWatcher();
    WaitForCount(kCallArrival, 1);
    WaitForPasses(2);
    EXPECT_EQ(contact_.Calls(), (Calls{kCallArrival, kCallTrayConnected}));
    EXPECT_EQ(Device().lastReportedState.load(), 1);
}

TEST_F(PresenceWatcherTest, AbsentAtStartThenPluggedReadsTheKeyboardWithoutOpeningTheWindow) {
    // Unplugged before the watcher exists, so that its first pass is certain to find nothing.
    AddKeyboard()->Unplug();
    StartWatcher();
    WaitForPasses(1);
    EXPECT_TRUE(contact_.Calls().empty());
    // A first pass without a keyboard sets the flag too, which is why the arrival after the replug
    // leaves the window closed.
    EXPECT_EQ(Device().startupFlag.load(), 1);
    EXPECT_EQ(Device().lastReportedState.load(), 0);

    keyboard_->Replug();
    WaitForCount(kCallArrival, 1);
    WaitForPasses(2);
    EXPECT_EQ(contact_.Calls(), (Calls{kCallArrival, kCallTrayConnected}));
    EXPECT_EQ(Device().keyCount.load(), 126);
}

TEST_F(PresenceWatcherTest, AQuickReplugBetweenTwoTestsIsARemovalAndAnArrival) {
    AddKeyboard();
    StartWatcher();
    WaitForCount(kCallArrival, 1);
    // Out and back in before the next existence test: the path is back, the channel is not.
    keyboard_->Unplug();
    keyboard_->Replug();
    WaitForCount(kCallArrival, 2);
    // The second arrival must come with a removal in between, although the keyboard is present
    // again at the next test.
    EXPECT_EQ(contact_.Count(kCallRemoval), 1u);
    uint8_t block[kDeviceStateBlockSize];
    // An answer here shows that commands travel over a newly opened channel, not over the one that
    // died with the unplugging.
    EXPECT_EQ(ReadDeviceStateBlock(block), RESULT_OK);
}

TEST_F(PresenceWatcherTest, UnplugIsReportedAndReplugFoundAgain) {
    AddKeyboard();
    StartWatcher();
    WaitForCount(kCallArrival, 1);
    // Any value but -1 would do; it makes the reset at removal visible.
    Device().cachedActiveProfile = 2;

    keyboard_->Unplug();
    WaitForCount(kCallTrayNoKeyboard, 1);
    WaitForPasses(1); // the removal pass has finished with the report
    EXPECT_EQ(Device().connected.load(), 0);
    EXPECT_EQ(Device().lastReportedState.load(), 0);
    EXPECT_EQ(Device().cachedActiveProfile.load(), -1);
    uint8_t block[kDeviceStateBlockSize];
    EXPECT_EQ(ReadDeviceStateBlock(block), ERR_NO_ANSWER); // commands are gated off

    keyboard_->Replug();
    WaitForCount(kCallArrival, 2);
    WaitForPasses(2);
    // Three calls for the arrival at start, three for the removal, and two for the second arrival,
    // which does not open the window again.
    EXPECT_EQ(contact_.Calls(),
              (Calls{kCallArrival, kCallTrayConnected, kCallOpen, kCallRemoval, kCallHide,
                     kCallTrayNoKeyboard, kCallArrival, kCallTrayConnected}));
    EXPECT_EQ(ReadDeviceStateBlock(block), RESULT_OK);
}

TEST_F(PresenceWatcherTest, KeyboardsWithOtherProductIdsAreIgnored) {
    AddKeyboard({0x0C45, 0x5000, 126, 378, 128});
    AddKeyboard({0x320F, 0x5004, 128, 512, 128});
    AddKeyboard({0x0C45, 0x5005, 126, 378, 128});
    // Listed after three unsupported keyboards, so it has index 3 in the path checked below.
    auto supported = AddKeyboard(VirtualKeyboardConfig::Model128());
    StartWatcher();
    WaitForCount(kCallArrival, 1);
    EXPECT_EQ(Device().keyCount.load(), 128);
    EXPECT_EQ(Device().keyMapSize.load(), 512);
    // The last argument is the interface: commands go over interface 1.
    EXPECT_EQ(CommandChannel().Path(), VirtualKeyboardPath(3, supported->Config(), 1));
    EXPECT_EQ(keyboard_->ReceivedCount(), 0u); // the first, unsupported keyboard is never asked
}

// The parameter says whether the 128-key model is listed first. Running both orders shows that the
// position in the list decides, not the model.
class BothModelsTest : public PresenceWatcherTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BothModelsTest, TheFirstKeyboardListedIsUsed) {
    const bool model128First = GetParam();
    const VirtualKeyboardConfig first =
        model128First ? VirtualKeyboardConfig::Model128() : VirtualKeyboardConfig::Model126();
    const VirtualKeyboardConfig second =
        model128First ? VirtualKeyboardConfig::Model126() : VirtualKeyboardConfig::Model128();
    AddKeyboard(first);
    auto other = AddKeyboard(second);
    StartWatcher();
    WaitForCount(kCallArrival, 1);
    WaitForPasses(2);
    EXPECT_EQ(Device().keyCount.load(), int32_t(first.keyCount));
    // The second keyboard must not even be probed, so no report at all may have reached it after
    // further passes.
    EXPECT_EQ(other->ReceivedCount(), 0u);
    EXPECT_EQ(contact_.Count(kCallArrival), 1u);
}

INSTANTIATE_TEST_SUITE_P(Order, BothModelsTest, ::testing::Bool());

TEST_F(PresenceWatcherTest, FailedArrivalReadsKeepThePreviousValues) {
    struct Case {
        const char* name;
        // 1 refuses the first chunk of the key map; 8 is the state block, since the 7 chunks come
        // before it.
        int rejectedCommand; // counted from the arrival's first command
        bool keyMapRead;
        bool capacityRead;
        // 378 bytes belong to the 126-key model used here, 512 to the 128-key model.
        size_t previousMapSize; // the factory map held before: this model's, or the other's
    };
    const Case cases[] = {
        {"factory key map refused", 1, false, true, 378},
        {"state block refused", 8, true, false, 378}, // after the 7 chunks of the 126-key map
        {"refused, the other model's map held", 1, false, true, 512},
    };
    AddKeyboard();
    // The watcher below never runs its loop, so the connection is set up here before the report
    // reads from the keyboard.
    Connect();
    PresenceWatcher watcher; // not started: its report runs on this thread
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceState& d = Device();
        // The report leaves 1 here, so this is put back for each case to make the next call a
        // change from absent to present.
        d.lastReportedState = 0;
        // Keeps the opening of the window out of the expected calls.
        d.startupFlag = 1;
        // A marker that differs from the 16384 the keyboard would report.
        d.macroCapacity = 77;
        // The filler makes the old map distinguishable from the one the keyboard delivers.
        const std::vector<uint8_t> previous(c.previousMapSize, 0xAB);
        StoreFactoryKeyMap(previous.data(), previous.size());
        contact_.ClearCalls();
        // Set right before the report, because the count starts with the next command.
        keyboard_->RejectCommand(c.rejectedCommand);

        watcher.OnConnectionChanged(1);

        Calls expected;
        if (!c.keyMapRead)
            expected.push_back(std::string("message ") + kTextDefaultMatrixPrompt);
        // The arrival is told in spite of a refused read. Only a refused key map brings a message,
        // and it comes before the arrival; a refused state block passes without one.
        expected.push_back(kCallArrival);
        expected.push_back(kCallTrayConnected);
        EXPECT_EQ(contact_.Calls(), expected);
        // A map of the other model never counts for the connected one.
        const FactoryKeyMap held = ConnectedFactoryKeyMap();
        const std::vector<uint8_t> map(held.data(), held.data() + held.size);
        // Three outcomes: a successful read gives the keyboard's own map, a refused one leaves the
        // 0xAB map if that has 378 bytes, and with the 512-byte map held the connected keyboard
        // has no map at all.
        EXPECT_EQ(map, c.keyMapRead               ? keyboard_->FactoryKeyMap()
                       : c.previousMapSize == 378 ? previous
                                                  : std::vector<uint8_t>());
        EXPECT_EQ(d.macroCapacity.load(), c.capacityRead ? 128 * 128 : 77);
        EXPECT_EQ(d.lastReportedState.load(), 1);
    }
}

TEST_F(PresenceWatcherTest, AccessDeniedIsToldOncePerAppearanceAndItsEndOnce) {
    // In force before the keyboard appears, so the very first attempt to open it is refused.
    transport_.SetAccessDenied(true);
    AddKeyboard();
    const std::string denied =
        "denied " + VirtualKeyboardPath(0, keyboard_->Config(), 1); // the command interface
    StartWatcher();
    WaitForCount(denied, 1);
    WaitForPasses(1); // a further pass of the same appearance tells nothing
    EXPECT_EQ(contact_.Calls(), (Calls{denied}));

    // Unplugged, the refused interface is gone: the window hears so once.
    keyboard_->Unplug();
    // An empty path after the word tells the window that the refusal is over.
    WaitForCount("denied ", 1);
    WaitForPasses(1);
    keyboard_->Replug();
    WaitForCount(denied, 2);
    // A new appearance is told again, and at no time does a refused keyboard count as an arrival.
    EXPECT_EQ(contact_.Calls(), (Calls{denied, "denied ", denied}));
    EXPECT_EQ(Device().connected.load(), 0);
}

TEST_F(PresenceWatcherTest, EnumerationFailureEndsTheThreadQuietly) {
    AddKeyboard();
    transport_.SetEnumerationFails(true);
    StartWatcher();
    // Nobody asks the thread to stop here; it has to end by itself when the enumeration fails.
    ASSERT_TRUE(WaitUntil([&] { return watcher_->Ended(); }));
    EXPECT_TRUE(watcher_->EnumerationFailed());
    // A thread that ended by itself still has to be joined.
    EXPECT_TRUE(watcher_->Join());
    EXPECT_TRUE(contact_.Calls().empty());
}

TEST_F(PresenceWatcherTest, StopJoinsAndClosesTheChannelWithTheKeyboardPresentOrAbsent) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "present" : "absent");
        // The first round leaves its startup flag and connection values behind, and the second has
        // to begin like a fresh start.
        ResetDeviceState();
        contact_.ClearCalls();
        if (!keyboard_)
            AddKeyboard();
        if (present)
            keyboard_->Replug();
        else
            keyboard_->Unplug();
        StartWatcher();
        WaitForPasses(1);
        EXPECT_EQ(Device().connected.load(), present ? 1 : 0);
        EXPECT_TRUE(watcher_->Stop());
        // Stopping marks the device as disconnected even while the keyboard is still plugged in.
        EXPECT_EQ(Device().connected.load(), 0);
        EXPECT_FALSE(CommandChannel().IsOpen());
    }
}

TEST_F(PresenceWatcherTest, JoinIsBoundedWhileTheWindowHandlesAnArrival) {
    AddKeyboard();
    // A promise can be set only once, so just one kMsgProf may reach the handler in this test.
    std::promise<void> entered, release;
    // A shared_future can be copied into the lambda and keeps the lambda itself copyable, which a
    // plain future would not.
    std::shared_future<void> released = release.get_future().share();
    contact_.SetSendHandler([&, released](uint32_t message, uint32_t) {
        if (message != kMsgProf)
            return;
        entered.set_value();
        released.wait();
    });
    StartWatcher();
    // From here on the watcher's thread is known to be held inside the handler.
    entered.get_future().wait();
    watcher_->RequestStop();
    // The stop request cannot cut the handler short, so the join has to give up after 50 ms
    // instead of hanging.
    EXPECT_FALSE(watcher_->Join(std::chrono::milliseconds(50)));
    // Has to come before the second join, which could not succeed while the handler is still
    // waiting.
    release.set_value();
    EXPECT_TRUE(watcher_->Join());
    // The arrival that was under way is finished completely, although the stop was requested in
    // the middle of it.
    EXPECT_EQ(contact_.Calls(), (Calls{kCallArrival, kCallTrayConnected, kCallOpen}));
}

} // namespace
} // namespace qelvar::test
