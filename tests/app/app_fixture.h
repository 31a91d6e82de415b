// A main window against the virtual keyboard, on the offscreen platform, for the GUI tests.
#pragma once

#include "app/main_window.h"
#include "support/recording_prompts.h"
#include "virtualkb/virtual_hid_transport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>

namespace qelvar::test {

// A screen with room for the whole window: the offscreen platform's own is smaller, and the
// window would be laid out smaller to fit it.
inline const QRect kRoomyScreen(0, 0, 1920, 1080);

// The one QApplication of the test program.
QApplication& TestApplication();

// Processes events until `condition` holds or `timeoutMs` has passed; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 4000);
// Processes events for a while.
void Pump(int ms);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and initialises the window; the keyboard is plugged in unless told otherwise.
    void Start(bool startHidden = false, bool keyboardPresent = true);
    // Waits until the window has read the keyboard's configuration after an arrival.
    bool WaitForArrival();
    CPngButton* ButtonNamed(const char* objectName) const;

    VirtualHidTransport transport_;
    std::shared_ptr<VirtualKeyboard> keyboard_;
    std::unique_ptr<RecordingPrompts> prompts_;
    std::unique_ptr<CQelvarDlg> window_;
    int opened_ = 0;
};

} // namespace qelvar::test
