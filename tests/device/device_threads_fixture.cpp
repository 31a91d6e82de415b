/*
 * Starts the presence watcher and the key-event listener on request and takes them down in a fixed
 * order. Key events reach seen_ through the listener's callback and leave it as a copy, both under
 * seenMutex_.
 */
#include "device_threads_fixture.h"

namespace qelvar::test {

void DeviceThreadsTest::SetUp() {
    VirtualKeyboardTest::SetUp();
    SetMainWindowContact(&contact_);
}

void DeviceThreadsTest::TearDown() {
    if (watcher_) {
        // Expected, not asserted, so that the rest of the clean-up still runs when a thread fails
        // to stop.
        EXPECT_TRUE(watcher_->Stop()) << "the presence watcher did not stop";
    }
    if (listener_) {
        EXPECT_TRUE(listener_->Stop(kDeviceThreadJoinTimeout)) << "the listener did not stop";
    }
    watcher_.reset();
    listener_.reset();
    // The contact is removed only after both thread objects are gone, so neither can be left using
    // it.
    SetMainWindowContact(nullptr);
    VirtualKeyboardTest::TearDown();
}

PresenceWatcher& DeviceThreadsTest::StartWatcher() {
    watcher_ = std::make_unique<PresenceWatcher>();
    EXPECT_TRUE(watcher_->Start());
    return *watcher_;
}

KeyEventListener& DeviceThreadsTest::StartListener() {
    listener_ = std::make_unique<KeyEventListener>([this](uint16_t code) {
        std::lock_guard<std::mutex> lock(seenMutex_);
        seen_.push_back(code);
    });
    EXPECT_TRUE(listener_->Start());
    return *listener_;
}

KeyEventListener& DeviceThreadsTest::StartReadingListener() {
    KeyEventListener& listener = StartListener();
    EXPECT_TRUE(WaitUntil([&] { return listener.Reading(); }));
    return listener;
}

std::vector<uint16_t> DeviceThreadsTest::SeenEvents() const {
    std::lock_guard<std::mutex> lock(seenMutex_);
    return seen_;
}

} // namespace qelvar::test
