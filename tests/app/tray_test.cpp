// The main window with and without a notification area: a notification area that appears
// after the start (a panel started late at log-in) gets the icon, and until then, or on a
// desktop that never has one, nothing the user needs is hidden out of reach.
#include "app_fixture.h"

#include "device/device_state.h"
#include "platform/language_texts.h"

#include <QSystemTrayIcon>

#include <cctype>
#include <string>

namespace qelvar {
namespace {

using test::Pump;
using test::WaitFor;

class TrayTest : public test::MainWindowTest {
protected:
    // Starts the window on a desktop whose notification area is there once `trayUp_` is set.
    void StartWithoutTray(bool startHidden, bool keyboardPresent) {
        if (!keyboardPresent)
            keyboard_->Unplug();
        MainWindowOptions options;
        options.startHidden = startHidden;
        options.trayAvailable = false;
        options.trayProbe = [this] { return trayUp_; };
        options.trayProbeIntervalMs = 10;
        options.announceMissingTray = false;
        window_ = std::make_unique<CQelvarDlg>(options);
        QObject::connect(window_.get(), &CQelvarDlg::opened, [this] { ++opened_; });
        ASSERT_TRUE(window_->OnInitDialog());
        ASSERT_TRUE(WaitFor([] { return Device().startupFlag.load() == 1; }));
        ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
        if (keyboardPresent) {
            ASSERT_TRUE(WaitForArrival());
        }
        Pump(100);
    }

    bool trayUp_ = false;
};

enum class Then { Nothing, PlugIn, Unplug, OpenCommand, Ok, CloseBox };

struct NoTrayCase {
    const char* what;
    bool startHidden;
    bool keyboard;
    Then then;
    bool visible;
    bool minimised;
    bool ended;
};

class NoTrayCaseTest : public TrayTest, public ::testing::WithParamInterface<NoTrayCase> {};

TEST_P(NoTrayCaseTest, NothingIsHiddenOutOfReach) {
    const NoTrayCase& c = GetParam();
    StartWithoutTray(c.startHidden, c.keyboard);
    switch (c.then) {
    case Then::Nothing:
        break;
    case Then::PlugIn:
        keyboard_->Replug();
        ASSERT_TRUE(WaitForArrival());
        break;
    case Then::Unplug:
        keyboard_->Unplug();
        ASSERT_TRUE(WaitFor([this] { return window_->TrayIconShown() == kIconNoKeyboard; }));
        break;
    case Then::OpenCommand:
        window_->Open();
        break;
    case Then::Ok:
        ButtonNamed("CONTROL_OK")->click();
        break;
    case Then::CloseBox:
        window_->close();
        break;
    }
    Pump(100);
    EXPECT_EQ(window_->isVisible(), c.visible);
    if (c.visible) {
        EXPECT_EQ(window_->isMinimized(), c.minimised);
    }
    EXPECT_EQ(window_->ShutdownDone(), c.ended);
    EXPECT_NE(window_->windowType(), Qt::Tool) << "the window is in the task bar";
    EXPECT_FALSE(window_->HasTray());
    EXPECT_TRUE(prompts_->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    WithoutANotificationArea, NoTrayCaseTest,
    ::testing::Values(NoTrayCase{"a normal start shows the window", false, true, Then::Nothing,
                                 true, false, false},
                      NoTrayCase{"a start at log-in minimises it to the task bar", true, true,
                                 Then::Nothing, true, true, false},
                      NoTrayCase{"a keyboard plugged in later leaves it minimised", true, false,
                                 Then::PlugIn, true, true, false},
                      NoTrayCase{"unplugging the keyboard hides nothing", false, true, Then::Unplug,
                                 true, false, false},
                      NoTrayCase{"Open without a keyboard shows the window", true, false,
                                 Then::OpenCommand, true, false, false},
                      NoTrayCase{"OK applies and keeps the window", false, true, Then::Ok, true,
                                 false, false},
                      NoTrayCase{"the close box ends the program", false, true, Then::CloseBox,
                                 false, false, true}),
    [](const ::testing::TestParamInfo<NoTrayCase>& param) {
        std::string name;
        for (const char* p = param.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

class LateTrayTest : public TrayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LateTrayTest, ANotificationAreaThatAppearsLaterGetsTheIcon) {
    const bool startHidden = GetParam();
    StartWithoutTray(startHidden, true);
    Pump(100);
    EXPECT_EQ(window_->Tray(), nullptr);

    trayUp_ = true;
    ASSERT_TRUE(WaitFor([this] { return window_->HasTray(); }));
    EXPECT_TRUE(window_->Tray()->isVisible());
    EXPECT_EQ(window_->Tray()->toolTip().toStdString(), GetText("KEYBOARD_TRAY_DESC"));
    EXPECT_EQ(window_->TrayIconShown(), kIconConnected);
    // A window minimised only for want of a notification area goes there; one the user sees
    // stays.
    EXPECT_EQ(window_->isVisible(), !startHidden);

    // From now on the window lives in the notification area: closing it only hides it, and
    // unplugging the keyboard hides it.
    window_->Open();
    EXPECT_TRUE(window_->isVisible());
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(window_->ShutdownDone());
    window_->Open();
    keyboard_->Unplug();
    ASSERT_TRUE(WaitFor([this] { return !window_->isVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(StartedAtLogInOrByTheUser, LateTrayTest, ::testing::Bool());

} // namespace
} // namespace qelvar
