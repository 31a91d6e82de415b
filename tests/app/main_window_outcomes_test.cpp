// What the main window tells the user: the keyboard's connection state, actions refused while
// it is absent, the notices after import, export, apply and restore, and the import that asks
// first and keeps a backup of what it replaces.
#include "app_fixture.h"

#include "app/connection_banner.h"
#include "device/device_state.h"
#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "profiles/backup_store.h"
#include "profiles/profile_file.h"
#include "profiles/profile_image.h"
#include "skin/layout_key.h"
#include "skin/skin_layout_keys.h"
#include "support/temp_dir.h"

#include <QLabel>

#include <filesystem>
#include <functional>

namespace qelvar {
namespace {

using test::MainWindowTest;
using test::Pump;
using test::WaitFor;

constexpr int kKeyA = 1058;
constexpr size_t kKeyASlotByte = 64 * 3 + 2; // the code byte of A's entry in a key map

std::string Notice(const CQelvarDlg& window) {
    return window.NoticeShown().toStdString();
}

std::string ConnectionShown(CQelvarDlg& window) {
    const QLabel* label = window.Controls().Get<QLabel>(kConnectionLabelId);
    return label ? label->accessibleName().toStdString() : std::string();
}

std::vector<std::string> BackupsMade() {
    std::vector<std::string> files;
    for (const BackupEntry& e : BackupStore::OfUser().List())
        files.push_back(e.path);
    return files;
}

class OutcomesTest : public MainWindowTest {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(BackupStore::OfUser().Folder(), ec);
        MainWindowTest::TearDown();
    }
    bool AnyProfileSelected() const {
        for (const char* name : {"FUNC_PROFILE1", "FUNC_PROFILE2", "FUNC_PROFILE3"})
            if (ButtonNamed(name)->IsSelected())
                return true;
        return false;
    }
    // A profile file whose three profiles make A type B.
    std::string ProfileFileWithAAsB(const test::TempDir& dir) {
        ProfileImage image;
        {
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            image = TheProfileImage();
        }
        for (size_t p = 0; p < 3; ++p)
            image.Slot(p, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
        const std::string path = dir.File("a-is-b.fwc");
        EXPECT_TRUE(SaveProfileFile(path, image, false));
        return path;
    }
};

TEST_F(OutcomesTest, TheWindowShowsTheConnectionStateAsItChanges) {
    transport_.SetAccessDenied(true);
    Start(false, /*keyboardPresent=*/false);
    EXPECT_EQ(ConnectionShown(*window_), GetText("MAIN_STATE_NONE"));

    // Plugged in but not to be opened: the state says so and names the device on request.
    keyboard_->Replug();
    ASSERT_TRUE(WaitFor([this] { return !window_->Connection().State().deniedPath.empty(); }));
    EXPECT_EQ(ConnectionShown(*window_), GetText("MAIN_STATE_DENIED"));
    const std::string denied = window_->Connection().State().deniedPath;
    EXPECT_EQ(DescribeConnection(window_->Connection().State()).detail,
              FormatText(GetText("MAIN_ACCESS_DENIED_PROMPT"), denied));
    keyboard_->Unplug(); // gone: no more talk of access rights
    ASSERT_TRUE(WaitFor([this] { return window_->Connection().State().deniedPath.empty(); }));
    EXPECT_EQ(ConnectionShown(*window_), GetText("MAIN_STATE_NONE"));

    transport_.SetAccessDenied(false);
    keyboard_->Replug();
    ASSERT_TRUE(WaitForArrival());
    EXPECT_EQ(ConnectionShown(*window_), FormatText(GetText("MAIN_STATE_CONNECTED"), 126L));
    EXPECT_TRUE(window_->Lighting().isEnabled());
    keyboard_->Unplug();
    ASSERT_TRUE(WaitFor([this] { return !window_->Connection().Connected(); }));
    EXPECT_EQ(ConnectionShown(*window_), GetText("MAIN_STATE_NONE"));
    EXPECT_FALSE(window_->Lighting().isEnabled());
}

TEST_F(OutcomesTest, WithoutAKeyboardEveryActionThatNeedsItIsRefusedAndChangesNothing) {
    Start(false, /*keyboardPresent=*/false);
    ASSERT_TRUE(WaitFor([] { return Device().startupFlag.load() == 1; }));
    window_->show(); // as a desktop without a notification area keeps it
    test::TempDir dir;
    const std::string exported = dir.File("export.fwc");
    test::WriteFileBytes(dir.File("valid.fwc"), "");
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        ASSERT_TRUE(SaveProfileFile(dir.File("valid.fwc"), TheProfileImage(), false));
    }
    int keyEdits = 0;
    QObject::connect(window_.get(), &CQelvarDlg::keyEditRequested, [&] { ++keyEdits; });

    const std::string refusal = GetText("MAIN_NEEDS_KEYBOARD");
    struct Action {
        const char* name;
        std::function<void()> run;
    } actions[] = {
        {"profile 2", [&] { ButtonNamed("FUNC_PROFILE2")->click(); }},
        {"export", [&] { window_->ExportProfile(exported); }},
        {"import", [&] { window_->ImportProfile(dir.File("valid.fwc")); }},
        {"apply",
         [&] {
             window_->SetChangesPending(true);
             ButtonNamed("CONTROL2_APPLY")->click();
         }},
        {"restore defaults", [&] { ButtonNamed("FUNC_DEFAULT")->click(); }},
        {"key", [&] { window_->Controls().Button(kKeyA)->click(); }},
        {"macros", [&] { ButtonNamed("FUNC_MACRO")->click(); }},
        {"profile list", [&] { ButtonNamed("FUNC_PROFILES")->click(); }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        window_->findChild<TransientNotice*>()->hide();
        action.run();
        EXPECT_EQ(Notice(*window_), refusal);
        EXPECT_EQ(window_->NoticeKind(), TransientNotice::Kind::kFailed);
    }
    EXPECT_TRUE(prompts_->questions.empty()); // nothing was asked about a refused action
    EXPECT_FALSE(std::filesystem::exists(exported));
    EXPECT_TRUE(BackupsMade().empty());
    EXPECT_FALSE(AnyProfileSelected());
    EXPECT_EQ(keyEdits, 0);
    EXPECT_TRUE(window_->ChangesPending()); // the refused Apply kept what waits for it

    // The lighting panel, which writes at once, cannot be used: a report rate is not chosen.
    EXPECT_FALSE(window_->Lighting().isEnabled());
    ButtonNamed("FUNC_REPORT4")->click();
    EXPECT_FALSE(ButtonNamed("FUNC_REPORT4")->IsSelected());
}

TEST_F(OutcomesTest, ExportApplyAndRestoreSayWhatTheyDid) {
    Start();
    ASSERT_TRUE(WaitForArrival());
    ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
    test::TempDir dir;
    const std::string exported = dir.File("saved.fwc");
    window_->ExportProfile(exported);
    EXPECT_EQ(Notice(*window_), FormatText(GetText("MAIN_EXPORT_DONE"), exported));
    EXPECT_EQ(window_->NoticeKind(), TransientNotice::Kind::kDone);
    EXPECT_EQ(ValidateProfileFile(exported), 1);

    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    }
    window_->SetChangesPending(true);
    ButtonNamed("CONTROL2_APPLY")->click();
    EXPECT_EQ(Notice(*window_), GetText("MAIN_APPLY_DONE"));

    test::RecordingPrompts yes(true);
    ButtonNamed("FUNC_DEFAULT")->click();
    EXPECT_EQ(Notice(*window_), GetText("MAIN_RESTORE_DONE"));
    EXPECT_EQ(keyboard_->KeyMap(0), keyboard_->FactoryKeyMap());
}

TEST_F(OutcomesTest, ImportAsksFirstAndKeepsTheReplacedConfigurationAsABackup) {
    Start();
    ASSERT_TRUE(WaitForArrival());
    ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
    test::TempDir dir;
    const std::string file = ProfileFileWithAAsB(dir);

    // No (the default answer) changes nothing and keeps nothing.
    keyboard_->ClearReceived();
    window_->ImportProfile(file);
    ASSERT_EQ(prompts_->questions.size(), 1u);
    EXPECT_EQ(prompts_->questions[0], FormatText(GetText("MAIN_IMPORT_CONFIRM"), "a-is-b.fwc"));
    EXPECT_EQ(keyboard_->ReceivedCount(), 0u);
    EXPECT_TRUE(BackupsMade().empty());

    test::RecordingPrompts yes(true);
    window_->ImportProfile(file);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(keyboard_->KeyMap(p)[kKeyASlotByte], 0x05) << "profile " << p;
    const std::vector<std::string> backups = BackupsMade();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Notice(*window_), GetText("MAIN_IMPORT_DONE"));
    EXPECT_TRUE(window_->Controls().Button(kKeyA)->IsSelected());

    // The backup holds what the keyboard had: importing it undoes the import.
    ProfileImage kept;
    ASSERT_EQ(LoadProfileFile(backups[0], kept), 1);
    EXPECT_EQ(kept.Slot(0, KeyCodeToIndex(0x01E)).type, ASSIGN_DEFAULT);
    window_->ImportProfile(backups[0]);
    EXPECT_EQ(keyboard_->KeyMap(0), keyboard_->FactoryKeyMap());
    EXPECT_EQ(BackupsMade().size(), 2u);
}

} // namespace
} // namespace qelvar

namespace qelvar {
namespace {

// The main window on a screen with less room than its skin needs.
class SmallScreenTest : public test::MainWindowTest {
protected:
    void StartOn(const QRect& area) {
        MainWindowOptions options;
        options.trayAvailable = true;
        options.availableArea = area;
        window_ = std::make_unique<CQelvarDlg>(options);
        ASSERT_TRUE(window_->OnInitDialog());
    }
};

TEST_F(SmallScreenTest, TheWindowIsLaidOutSmallerToFitWithItsKeysOnTheirPictures) {
    const QRect area(0, 0, 1280, 680);
    StartOn(area);
    ASSERT_TRUE(WaitForArrival());
    const double scale = window_->Controls().Scale();
    EXPECT_LT(scale, 1.0);
    EXPECT_EQ(window_->size(), window_->Background().size());
    EXPECT_LE(window_->width(), area.width());
    EXPECT_LE(window_->height(), area.height());
    // The outline made of the mask at the same scale: inside the window, and reaching its
    // edges.
    EXPECT_EQ(window_->Outline().boundingRect(), window_->rect());

    // Every key where the skin puts it, at the scale, showing its own part of the pictures,
    // and no two keys overlapping.
    std::vector<QRect> keys;
    for (const KeyButton& key : KeyButtonTable) {
        const CPngButton* button = window_->Controls().Button(key.buttonId);
        ASSERT_NE(button, nullptr);
        const LayoutKey drawn =
            ReadLayoutKey(window_->SkinFile(), kLayoutSection, button->objectName().toStdString());
        const QRect g = button->geometry();
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_NEAR(g.x(), drawn.x * scale, 0.5);
        EXPECT_NEAR(g.width(), drawn.w * scale, 1.0);
        EXPECT_TRUE(window_->rect().contains(g));
        EXPECT_EQ(QPoint(button->OffsetX(), button->OffsetY()), g.topLeft());
        for (const QRect& other : keys)
            EXPECT_FALSE(other.intersects(g));
        keys.push_back(g);
    }

    // Opened where it would stick out, it comes back inside the room it has.
    window_->move(600, 300);
    window_->Open();
    EXPECT_TRUE(area.contains(window_->frameGeometry()));
}

} // namespace
} // namespace qelvar
