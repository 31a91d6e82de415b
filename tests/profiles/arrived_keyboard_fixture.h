// A virtual keyboard connected and read as the presence watcher reads it at an arrival, with no
// macro references or pending edits and an empty user data folder (removed again at the end).
#pragma once

#include "support/virtual_keyboard_fixture.h"
#include "virtualkb/virtual_keyboard.h"

#include <memory>

namespace qelvar::test {

class ArrivedKeyboardTest : public VirtualKeyboardTest {
protected:
    void TearDown() override;

    // Adds the keyboard, connects and reads its arrival facts. Call with ASSERT_NO_FATAL_FAILURE.
    void Arrive(VirtualKeyboardConfig model = {});

    std::shared_ptr<VirtualKeyboard> kb_;
};

} // namespace qelvar::test
