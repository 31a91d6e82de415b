/*
 * Gives each test a connected virtual keyboard, a freshly loaded working profile and the services_
 * that the dialogs work with. The profile image and its lock are shared by the whole program, so
 * TearDown empties the image and deletes the data and settings folders before the next test.
 */
#include "dialog_fixture.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/lighting.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_format.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_image.h"

#include <QApplication>

#include <filesystem>

namespace qelvar::test {
namespace {

void EnsureApplication() {
    // An application that already exists is kept, since Qt allows only one at a time.
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "qelvar_test_editors";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the whole test program
}

} // namespace

void DialogTest::SetUp() {
    EnsureApplication();
    VirtualKeyboardTest::SetUp();
    AddKeyboard();
    Connect();
    // What the presence watcher reads at an arrival, and the working profile it makes.
    ReadArrivalFacts();
    // A failure here leaves SetUp before services_ is filled, and GoogleTest then skips the test
    // body.
    ASSERT_EQ(GetActiveProfile(), 0);
    ReloadWorkingProfile(0);
    View().SetChangesPending(false);
    services_.image = &TheProfileImage();
    services_.configurationLock = &ConfigurationLock();
    services_.files = &chooser_;
    services_.programs = &starter_;
    services_.showHelp = [this] { ++helpShown_; };
    // Drops the reports caused by connecting, so CommandsReceived starts with the test's own.
    keyboard_->ClearReceived();
}

void DialogTest::TearDown() {
    std::filesystem::remove_all(UserDataFolder());
    std::filesystem::remove_all(IniSettingsStore::Folder());
    // Held to the end of the function, so the base TearDown runs under the lock too.
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    TheProfileImage().MakeEmpty();
    VirtualKeyboardTest::TearDown();
}

std::string DialogTest::Text(const char* key) {
    return GetText(key);
}

std::string DialogTest::Text(const char* key, const std::string& path) {
    return FormatText(GetText(key), path);
}

std::vector<int> DialogTest::CommandsReceived() const {
    std::vector<int> out;
    for (const auto& r : keyboard_->ReceivedReports())
        out.push_back(r[3]);
    return out;
}

} // namespace qelvar::test
