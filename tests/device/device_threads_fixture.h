// The virtual keyboard fixture with a fake main window installed as the contact, and the
// presence watcher and key-event listener created on demand. Tear-down stops and joins both
// threads before the transport goes away.
#pragma once

#include "device/key_event_listener.h"
#include "device/presence_watcher.h"
#include "support/fake_main_window_contact.h"
#include "support/virtual_keyboard_fixture.h"
#include "support/wait_until.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qelvar::test {

class DeviceThreadsTest : public VirtualKeyboardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    PresenceWatcher& StartWatcher();
    KeyEventListener& StartListener();
    // Starts the listener and waits until it reads the keyboard's consumer collection.
    KeyEventListener& StartReadingListener();

    // Event codes the listener has seen, in order.
    std::vector<uint16_t> SeenEvents() const;

    FakeMainWindowContact contact_;
    std::unique_ptr<PresenceWatcher> watcher_;
    std::unique_ptr<KeyEventListener> listener_;

private:
    mutable std::mutex seenMutex_;
    std::vector<uint16_t> seen_;
};

} // namespace qelvar::test
