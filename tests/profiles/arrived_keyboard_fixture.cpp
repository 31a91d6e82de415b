/*
 * Brings a virtual keyboard to its state after an arrival and clears the user data folder before
 * and after the test.
 */
#include "arrived_keyboard_fixture.h"

#include "device/command_protocol.h"
#include "device/keyboard_discovery.h"
#include "platform/paths.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"

#include <filesystem>

namespace qelvar::test {

void ArrivedKeyboardTest::Arrive(VirtualKeyboardConfig model) {
    kb_ = AddKeyboard(model);
    Connect();
    ASSERT_EQ(ReadArrivalFacts().defaultKeyMap, RESULT_OK);
    SetMacroReferencesFlag(false);
    View().SetChangesPending(false);
    // This removes the folder itself too, so it has to be made again.
    std::filesystem::remove_all(UserDataFolder());
    EnsureUserDataFolder();
}

void ArrivedKeyboardTest::TearDown() {
    std::filesystem::remove_all(UserDataFolder());
    VirtualKeyboardTest::TearDown();
}

} // namespace qelvar::test
