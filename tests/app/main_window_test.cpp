/*
 * Runs the main window against a simulated keyboard and checks what each side ends up with:
 * visibility, buttons, tray icon and prompts on one, key maps, lighting bytes and received reports
 * on the other. Device work reaches the window through the event loop, so a test starts the window
 * and waits for the arrival before it relies on the keyboard's data. Edits go straight into the
 * shared profile image under ConfigurationLock, are marked pending and then applied. WaitFor ends
 * as soon as its condition holds, while Pump lets a fixed time pass to show that nothing further
 * happens.
 */
#include "app_fixture.h"

#include "app/single_instance.h"
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/main_window_messages.h"
#include "model/key_conversions.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"
#include "profiles/profile_image.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>

namespace qelvar {
namespace {

using test::MainWindowTest;
using test::Pump;
using test::WaitFor;

constexpr int kKeyA = 1058; // the A key's button

TEST_F(MainWindowTest, KeyboardPresentAtANormalStartOpensTheWindowOnce) {
    Start();
    ASSERT_TRUE(WaitForArrival());
    ASSERT_TRUE(WaitFor([this] { return opened_ > 0; }));
    Pump(300); // the first loop pass reports the state again: nothing more happens
    EXPECT_EQ(opened_, 1);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->TrayIconShown(), kIconConnected);
    EXPECT_TRUE(ButtonNamed("FUNC_PROFILE1")->IsSelected());
}

TEST_F(MainWindowTest, StartHiddenReadsTheKeyboardButStaysHidden) {
    Start(/*startHidden=*/true);
    ASSERT_TRUE(WaitForArrival());
    Pump(300);
    EXPECT_EQ(opened_, 0);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, KeyboardPluggedInLaterIsReadWithoutOpeningTheWindow) {
    Start(false, /*keyboardPresent=*/false);
    // The watcher's first pass found nothing: from now on an arrival does not open the window.
    ASSERT_TRUE(WaitFor([] { return Device().startupFlag.load() == 1; }));
    keyboard_->Replug();
    ASSERT_TRUE(WaitForArrival());
    Pump(200);
    EXPECT_EQ(opened_, 0);

    // Open from the tray now shows it; unplugging hides it again.
    window_->Open();
    EXPECT_TRUE(window_->isVisible());
    keyboard_->Unplug();
    // The tray icon is the signal waited for; the window must already be hidden when it changes,
    // as the next check does not wait.
    ASSERT_TRUE(WaitFor([this] { return window_->TrayIconShown() == kIconNoKeyboard; }));
    EXPECT_FALSE(window_->isVisible());
    // Without a keyboard, Open says so and leaves the window hidden.
    window_->Open();
    EXPECT_FALSE(window_->isVisible());
    ASSERT_FALSE(prompts_->messages.empty());
    EXPECT_EQ(prompts_->messages.back(), GetText("MAIN_NO_DEVICE_PROMPT"));
}

TEST_F(MainWindowTest, ASecondInstanceOpensTheFirstAndKillEndsIt) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    // Plays the running program: its messages are connected to the window under test, so the
    // second instance below talks to that window.
    SingleInstance first;
    ASSERT_TRUE(first.Acquire());
    QObject::connect(&first, &SingleInstance::messageReceived, window_.get(),
                     &CQelvarDlg::OnInstanceMessage);
    SingleInstance second;
    EXPECT_FALSE(second.Acquire());
    // Sending succeeds even with the wrong word, because delivery is all it reports. The window's
    // handler is what turns the message down, which shows in the opened count staying 0.
    ASSERT_TRUE(SingleInstance::SendToFirst(kMsgOpen, 0x12345678)); // wrong word: ignored
    Pump(200);
    EXPECT_EQ(opened_, 0);
    ASSERT_TRUE(SingleInstance::SendToFirst(kMsgOpen, kWordOpen));
    ASSERT_TRUE(WaitFor([this] { return opened_ == 1; }));
    EXPECT_TRUE(window_->isVisible());

    ASSERT_TRUE(SingleInstance::SendToFirst(kMsgKill, kWordKill));
    ASSERT_TRUE(WaitFor([this] { return window_->ShutdownDone(); }));
    EXPECT_FALSE(window_->isVisible());
}

// A window that counts how often its key buttons show the assignments.
class CountingWindow : public CQelvarDlg {
public:
    using CQelvarDlg::CQelvarDlg;
    // Being virtual, this also counts the calls the window makes itself during start, not just
    // those from a test.
    void ShowKeyAssignments() override {
        ++shown;
        CQelvarDlg::ShowKeyAssignments();
    }
    int shown = 0;
};

// At start the keys show the keyboard's assignments once, after its arrival, whether the
// window opens then or stays in the notification area.
TEST_F(MainWindowTest, AStartShowsTheKeyAssignmentsOnce) {
    // Both starts must give a count of 1: 0 would mean keys left without their assignments, 2 that
    // opening the window showed them again.
    for (bool startHidden : {true, false}) {
        MainWindowOptions options;
        options.startHidden = startHidden;
        options.trayAvailable = true;
        // window_ owns the object. The plain pointer is there to reach the counter, which the base
        // class lacks, and must not be used after the reset below.
        auto* window = new CountingWindow(options);
        window_.reset(window);
        ASSERT_TRUE(window_->OnInitDialog());
        ASSERT_TRUE(WaitForArrival());
        Pump(300);
        EXPECT_EQ(window->isVisible(), !startHidden);
        EXPECT_EQ(window->shown, 1) << (startHidden ? "hidden" : "shown");
        EXPECT_EQ(ButtonNamed("KEY_01E")->TooltipText().toStdString(), KeyName(0x01E));
        // The device threads stop before the window goes, and the device state is reset last, so
        // that the second pass waits for an arrival of its own and not one left from the first.
        window_->StopDeviceThreads();
        window_.reset();
        ResetDeviceState();
    }
}

TEST_F(MainWindowTest, KeyTooltipFollowsTheAssignment) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    CPngButton* a = window_->Controls().Button(kKeyA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TooltipText().toStdString(), KeyName(0x01E));
    EXPECT_FALSE(a->IsSelected());
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_MEDIA, 0, 7, 0, 0};
    }
    // Changing the image does not touch the buttons; this call carries the new assignment to them.
    window_->ShowKeyAssignments();
    // A key counts as selected when it has an assignment other than its default: false before the
    // edit, true after it.
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(a->TooltipText().toStdString(), "A - Mute (media)");
}

TEST_F(MainWindowTest, TheF1ToF4SwitchLocksThoseKeysVisiblyAndIsStored) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    CPngButton* f1 = ButtonNamed("KEY_03B");
    CPngButton* f5 = ButtonNamed("KEY_03F");
    // Locking, unlocking and locking again covers both directions, including a lock that follows
    // an unlock, where the dimming has to come back.
    for (bool locked : {true, false, true}) {
        ButtonNamed(locked ? "FLIP_2" : "FLIP_1")->click();
        EXPECT_EQ(ReadFlipSetting(), locked);
        EXPECT_EQ(f1->isEnabled(), !locked);
        EXPECT_EQ(f1->graphicsEffect() != nullptr, locked) << "a locked key is dimmed";
        EXPECT_EQ(f1->TooltipText().toStdString(),
                  locked ? "F1\n" + GetText("FLIP_KEY_LOCKED") : std::string("F1"));
        EXPECT_EQ(f1->accessibleDescription(), f1->TooltipText());
        EXPECT_EQ(ButtonNamed("FLIP_2")->IsSelected(), locked);
        EXPECT_EQ(ButtonNamed("FLIP_1")->IsSelected(), !locked);
        // F5 is the first key past the locked range, so it has to stay usable in both states.
        EXPECT_TRUE(f5->isEnabled());
    }
    EXPECT_EQ(ButtonNamed("FLIP_1")->text().toStdString(), GetText("FLIP_EDIT"));
    EXPECT_EQ(ButtonNamed("FLIP_2")->text().toStdString(), GetText("FLIP_LOCK"));
}

TEST_F(MainWindowTest, RestoreDefaultsAsksAndOnlyYesClearsAndApplies) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    auto map = keyboard_->KeyMap(0);
    // An entry in the key map takes three bytes and A's is entry 64, so it fills bytes 192 to 194.
    // Three zeros read back as ASSIGN_DISABLED.
    map[64 * 3] = 0, map[64 * 3 + 1] = 0, map[64 * 3 + 2] = 0; // A disabled on the keyboard
    keyboard_->SetKeyMap(0, map);
    // The reading is finished when this returns, so the image can be checked straight away.
    window_->OnPrivateMessage(kMsgProf, kWordProf); // read it again
    ASSERT_EQ(TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)).type, ASSIGN_DISABLED);

    keyboard_->ClearReceived();
    ButtonNamed("FUNC_DEFAULT")->click();
    // The fixture's prompts answer No unless told otherwise, so this first click has to leave both
    // the image and the keyboard as they were.
    EXPECT_EQ(prompts_->questions.size(), 1u);
    EXPECT_EQ(TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)).type, ASSIGN_DISABLED);
    EXPECT_EQ(keyboard_->ReceivedCount(), 0u);

    // Takes over the prompts from here on and answers Yes.
    test::RecordingPrompts yes(true);
    ButtonNamed("FUNC_DEFAULT")->click();
    EXPECT_EQ(TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)).type, ASSIGN_DEFAULT);
    EXPECT_EQ(keyboard_->KeyMap(0), keyboard_->FactoryKeyMap());
    EXPECT_FALSE(window_->ChangesPending());
}

TEST_F(MainWindowTest, ProfileButtonsSwitchTheKeyboardsProfile) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    ButtonNamed("FUNC_PROFILE3")->click();
    EXPECT_EQ(keyboard_->ActiveProfile(), 2);
    EXPECT_TRUE(ButtonNamed("FUNC_PROFILE3")->IsSelected());
    EXPECT_FALSE(ButtonNamed("FUNC_PROFILE1")->IsSelected());

    // A change made on the keyboard itself is followed.
    ASSERT_TRUE(WaitFor([this] { return window_->Listener().Reading(); }));
    keyboard_->PressProfileKey(1);
    ASSERT_TRUE(WaitFor([this] { return ButtonNamed("FUNC_PROFILE2")->IsSelected(); }));
    EXPECT_FALSE(ButtonNamed("FUNC_PROFILE3")->IsSelected());
}

TEST_F(MainWindowTest, ApplySendsOnlyWhenChangesArePending) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    keyboard_->ClearReceived();
    // Nothing is pending yet, so this must not even read from the keyboard: the backup's reads
    // would show in the count.
    window_->Apply();
    EXPECT_EQ(keyboard_->ReceivedCount(), 0u);

    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    }
    window_->SetChangesPending(true);
    ButtonNamed("CONTROL2_APPLY")->click();
    // The backup's reads (three key maps of seven chunks, the macro area's header and the
    // area); begin, the empty macro area (one chunk), seven key-map chunks, end; the check's
    // reads of the area and the key map.
    EXPECT_EQ(keyboard_->ReceivedCount(), 3u * 7 + 2 + 10 + 1 + 7);
    EXPECT_FALSE(window_->ChangesPending());
    EXPECT_EQ(keyboard_->KeyMap(0)[64 * 3 + 2], 0x05); // A now types B
}

TEST_F(MainWindowTest, ReportRateButtonsWriteTheCurrentProfilesRecord) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    ButtonNamed("FUNC_PROFILE2")->click();
    ButtonNamed("FUNC_REPORT3")->click();
    auto lighting = keyboard_->LightingArea();
    // A profile's lighting record is 42 bytes long with the report rate at byte 15, so the second
    // profile's is byte 57. The value counts from 0, which makes the third button 2.
    EXPECT_EQ(lighting[42 + 15], 2);
    // The first profile's rate must stay as it was.
    EXPECT_EQ(lighting[15], 0);
    EXPECT_TRUE(ButtonNamed("FUNC_REPORT3")->IsSelected());
    EXPECT_FALSE(ButtonNamed("FUNC_REPORT1")->IsSelected());
}

TEST_F(MainWindowTest, ImportOfAnInvalidFileShowsTheMessageAndChangesNothing) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    test::TempDir dir;
    test::WriteFileBytes(dir.File("bad.fwc"), "not a profile");
    keyboard_->ClearReceived();
    // Set beforehand so that the last check can tell whether a failed import drops the mark.
    window_->SetChangesPending(true);
    window_->ImportProfile(dir.File("bad.fwc"));
    ASSERT_FALSE(prompts_->messages.empty());
    EXPECT_EQ(prompts_->messages.back(), GetText("MAIN_PROMPT_INPORT"));
    // The file is turned down before anything goes to the keyboard, the backup's reads included.
    EXPECT_EQ(keyboard_->ReceivedCount(), 0u);
    EXPECT_TRUE(window_->ChangesPending()); // the edits waiting for Apply are still there
}

TEST_F(MainWindowTest, AnImportTheKeyboardDidNotTakeIsToldAndApplyStaysAvailable) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    test::TempDir dir;
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(2, KeyCodeToIndex(0x01E)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
    ASSERT_TRUE(SaveProfileFile(dir.File("in.fwc"), image, true));
    // A block of the write, after the backup's reads (three key maps of seven chunks, the
    // macro area's header and the area).
    keyboard_->RejectCommand(3 * 7 + 2 + 3);
    // Without this queued answer the question would get No and the import would end before the
    // write that is meant to fail.
    prompts_->answers.push_back(true); // import, replacing the keyboard's profiles
    window_->ImportProfile(dir.File("in.fwc"));
    ASSERT_FALSE(prompts_->messages.empty());
    EXPECT_EQ(prompts_->messages.back(), GetText("MAIN_PROMPT_WRITE_FAILED"));
    EXPECT_TRUE(window_->ChangesPending());
    window_->Apply(); // written this time
    EXPECT_FALSE(window_->ChangesPending());
    // The imported file disables A in profile index 2, and a disabled entry starts with a zero
    // byte.
    EXPECT_EQ(keyboard_->KeyMap(2)[64 * 3], 0);
}

TEST_F(MainWindowTest, WithoutTheFactoryMapNoKeyIsWrittenUntilAReplugReadsIt) {
    // Has to be set before the start, since the reads begin there.
    keyboard_->RejectCommand(2); // the first chunk of the factory map, after the probe's read
    Start(true);
    // The keyboard counts as present although its factory map could not be read, so the state is
    // waited for here in place of a full arrival.
    ASSERT_TRUE(WaitFor([] { return Device().lastReportedState.load() == 1; }));
    ASSERT_TRUE(WaitFor([this] {
        return !prompts_->messages.empty() &&
               prompts_->messages.front() == GetText("MAIN_DEFAULT_MATRIX_PROMPT");
    }));
    Pump(200);
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    }
    window_->SetChangesPending(true);
    // Cleared after the pump, so that the loop below sees just what Apply sends.
    keyboard_->ClearReceived();
    window_->Apply();
    EXPECT_EQ(prompts_->messages.back(), GetText("MAIN_NO_FACTORY_MAP_PROMPT"));
    EXPECT_TRUE(window_->ChangesPending());
    // Byte 3 of a report holds its command. Other commands may pass; a key-map write may not.
    for (const auto& report : keyboard_->ReceivedReports())
        EXPECT_NE(report[3], CMD_WRITE_KEY_MAP);
    EXPECT_EQ(keyboard_->KeyMap(0), keyboard_->FactoryKeyMap());

    keyboard_->Unplug();
    // The removal must be noticed before the replug, or the two could pass as no change and the
    // factory map would not be read again.
    ASSERT_TRUE(WaitFor([] { return Device().lastReportedState.load() == 0; }));
    keyboard_->Replug();
    ASSERT_TRUE(WaitForArrival());
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    }
    window_->SetChangesPending(true);
    window_->Apply();
    EXPECT_FALSE(window_->ChangesPending());
    EXPECT_EQ(keyboard_->KeyMap(0)[64 * 3 + 2], 0x05); // A sends B
}

// A profile change made on the keyboard while edits wait: Yes writes them to the profile they
// were made in, No drops them.
class KeyboardProfileChangeTest : public MainWindowTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(KeyboardProfileChangeTest, AsksAboutPendingEditsOfTheOldProfile) {
    const bool applyFirst = GetParam();
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    ASSERT_TRUE(WaitFor([this] { return window_->Listener().Reading(); }));
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    }
    window_->SetChangesPending(true);
    test::RecordingPrompts answer(applyFirst);
    keyboard_->PressProfileKey(1);
    ASSERT_TRUE(WaitFor([this] { return ButtonNamed("FUNC_PROFILE2")->IsSelected(); }));
    EXPECT_EQ(answer.questions.size(), 1u);
    // The keyboard has already moved to profile index 1, yet Yes must write to map 0, where the
    // edit was made. 0x05 is B's code; 0x04 is A's own, left in place by No.
    EXPECT_EQ(keyboard_->KeyMap(0)[64 * 3 + 2], applyFirst ? 0x05 : 0x04);
    // Catches an edit that lands in the newly active profile.
    EXPECT_EQ(keyboard_->KeyMap(1), keyboard_->FactoryKeyMap());
    EXPECT_FALSE(window_->ChangesPending());
}

// Runs the test twice, with No (false) and Yes (true).
INSTANTIATE_TEST_SUITE_P(Answers, KeyboardProfileChangeTest, ::testing::Bool());

TEST_F(MainWindowTest, EnterAndEscapeDoNothingAndTheCloseBoxOnlyHides) {
    Start();
    ASSERT_TRUE(WaitFor([this] { return opened_ == 1; }));
    // With a change waiting, an Enter that set off Apply would send reports and show in the count
    // below.
    window_->SetChangesPending(true);
    keyboard_->ClearReceived();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &escape);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(keyboard_->ReceivedCount(), 0u);
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    // Closing is not quitting here: the window is hidden and the shutdown has not run.
    EXPECT_FALSE(window_->ShutdownDone());
}

} // namespace
} // namespace qelvar

namespace qelvar {
namespace {

class NoTrayTest : public test::MainWindowTest {
protected:
    void StartWithoutTray(bool announce = false) {
        MainWindowOptions options;
        options.trayAvailable = false;
        options.announceMissingTray = announce;
        options.availableArea = test::kRoomyScreen;
        window_ = std::make_unique<CQelvarDlg>(options);
        // Connected before OnInitDialog so that an opening during the start is counted too.
        QObject::connect(window_.get(), &CQelvarDlg::opened, [this] { ++opened_; });
        ASSERT_TRUE(window_->OnInitDialog());
    }
};

TEST_F(NoTrayTest, WithoutANotificationAreaTheWindowStaysReachableAndClosingEndsTheProgram) {
    // The start without a keyboard is the harder case: with no tray icon to open it from, the
    // window has to show itself anyway.
    keyboard_->Unplug();
    StartWithoutTray();
    ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
    EXPECT_NE(window_->windowType(), Qt::Tool); // in the task bar
    window_->close();
    EXPECT_TRUE(window_->ShutdownDone());
}

// Paints of the window, each with the number of reports the keyboard had received by then.
class PaintRecorder : public QObject {
public:
    // Keeps a reference, so the keyboard must outlive the recorder.
    explicit PaintRecorder(const VirtualKeyboard& keyboard) : keyboard_(keyboard) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            reportsAtPaint.push_back(keyboard_.ReceivedCount());
        // False lets the paint go on to the window; true would swallow it and leave the window
        // undrawn.
        return false;
    }
    std::vector<size_t> reportsAtPaint;

private:
    const VirtualKeyboard& keyboard_;
};

TEST_F(NoTrayTest, TheWindowOpenedAtStartIsPaintedBeforeTheKeyboardIsReadAndSaysOnceThatItStays) {
    const std::string notice = GetText("MAIN_NO_TRAY_PROMPT");
    PaintRecorder paints(*keyboard_);
    // The second pass builds a new window, so a notice given once must be remembered outside the
    // window. That is why both starts share one test.
    for (int start = 0; start < 2; ++start) {
        const size_t before = keyboard_->ReceivedCount();
        StartWithoutTray(true);
        window_->installEventFilter(&paints);
        ASSERT_TRUE(WaitForArrival());
        ASSERT_FALSE(paints.reportsAtPaint.empty());
        // An equal count means that no report reached the keyboard between creating the window and
        // its first paint.
        EXPECT_EQ(paints.reportsAtPaint.front(), before);
        // Told in the window, not in a message box that holds up its first frame; and only at
        // the first start.
        EXPECT_EQ(window_->NoticeShown().toStdString(), start == 0 ? notice : std::string());
        EXPECT_TRUE(prompts_->messages.empty());
        window_->close();
        window_.reset();
        // Otherwise the first entry in the second pass would still be the first start's, with its
        // lower count.
        paints.reportsAtPaint.clear();
    }
}

} // namespace
} // namespace qelvar
