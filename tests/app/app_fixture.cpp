/*
 * Runs a real main window against an in-process virtual keyboard, so GUI tests can drive both
 * ends. SetUp installs the transport and prompts but creates no window; a test calls Start for
 * that, then waits by pumping the event loop on its own thread. The device state, transport,
 * configuration view and profile image are shared by the whole process, so TearDown puts them back
 * for the next test.
 */
#include "app_fixture.h"

#include "device/device_state.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_image.h"

#include <QElapsedTimer>

namespace qelvar::test {

QApplication& TestApplication() {
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "qelvar_test_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// The condition is tested before the clock, so one that already holds succeeds without processing
// an event.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void MainWindowTest::SetUp() {
    TestApplication();
    ResetDeviceState();
    keyboard_ = transport_.AddKeyboard();
    keyboard_->SetLatency(std::chrono::microseconds(0));
    SetHidTransport(&transport_);
    prompts_ = std::make_unique<RecordingPrompts>(false);
}

void MainWindowTest::TearDown() {
    if (window_) {
        // The window goes first, so the error count below is read once its device threads have
        // stopped.
        window_->StopDeviceThreads();
        window_.reset();
    }
    // Every write the window sent was inside a begin/end group.
    EXPECT_EQ(keyboard_->ProtocolErrors(), 0u);
    prompts_.reset();
    SetHidTransport(nullptr);
    SetConfigurationView(nullptr);
    ResetDeviceState();
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    TheProfileImage().MakeEmpty();
}

void MainWindowTest::Start(bool startHidden, bool keyboardPresent) {
    if (!keyboardPresent)
        keyboard_->Unplug();
    MainWindowOptions options;
    options.startHidden = startHidden;
    options.trayAvailable = true; // as on a desktop with a notification area
    options.availableArea = kRoomyScreen;
    window_ = std::make_unique<CQelvarDlg>(options);
    // Connected before OnInitDialog, so that an opened signal sent during it is counted too.
    QObject::connect(window_.get(), &CQelvarDlg::opened, [this] { ++opened_; });
    ASSERT_TRUE(window_->OnInitDialog()) << "the skin beside the program is missing";
}

bool MainWindowTest::WaitForArrival() {
    return WaitFor([this] {
        return Device().lastReportedState.load() == 1 && !window_->ChangesPending() &&
               Device().cachedActiveProfile.load() >= 0;
    });
}

CPngButton* MainWindowTest::ButtonNamed(const char* objectName) const {
    return window_->findChild<CPngButton*>(QString::fromLatin1(objectName));
}

} // namespace qelvar::test
