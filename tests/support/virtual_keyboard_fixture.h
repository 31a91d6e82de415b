// A test fixture with the virtual keyboard installed as the HID transport (no bus latency) and
// the process-wide device state of a fresh start. Tear-down closes the device channels before
// the transport goes away.
#pragma once

#include "virtualkb/virtual_hid_transport.h"

#include <gtest/gtest.h>

#include <memory>

namespace qelvar::test {

class VirtualKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a keyboard (the 126-key model unless told otherwise) with no bus latency.
    std::shared_ptr<VirtualKeyboard> AddKeyboard(VirtualKeyboardConfig config = {});
    // Opens the command channel on the first supported keyboard, as the presence watcher does.
    void Connect();

    VirtualHidTransport transport_;
    std::shared_ptr<VirtualKeyboard> keyboard_; // the first keyboard added, if any
};

} // namespace qelvar::test
