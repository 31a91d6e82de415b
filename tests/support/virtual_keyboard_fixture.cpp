/*
 * Puts virtual keyboards behind the process-wide HID transport for one test. A test adds its
 * keyboard before it calls Connect, which expects one to be found.
 */
#include "support/virtual_keyboard_fixture.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"

namespace qelvar::test {

void VirtualKeyboardTest::SetUp() {
    ResetDeviceState();
    SetHidTransport(&transport_);
}

void VirtualKeyboardTest::TearDown() {
    // Every write the program sent was inside a begin/end group.
    for (size_t i = 0; transport_.Keyboard(i); ++i)
        EXPECT_EQ(transport_.Keyboard(i)->ProtocolErrors(), 0u) << "keyboard " << i;
    SetReportTrace(nullptr);
    DisconnectCommandChannel();
    SetHidTransport(nullptr);
    ResetDeviceState();
}

std::shared_ptr<VirtualKeyboard> VirtualKeyboardTest::AddKeyboard(VirtualKeyboardConfig config) {
    auto kb = transport_.AddKeyboard(config);
    kb->SetLatency(std::chrono::microseconds(0));
    // Later keyboards are reachable only through the return value or the transport.
    if (!keyboard_)
        keyboard_ = kb;
    return kb;
}

void VirtualKeyboardTest::Connect() {
    // A fatal failure leaves only this function; the calling test body continues.
    ASSERT_EQ(ConnectCommandChannel().result, DiscoveryResult::Connected);
}

} // namespace qelvar::test
