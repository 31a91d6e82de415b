// The main window: construction, first initialisation, layout and language.
#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/app_icons.h"
#include "app/connection_banner.h"
#include "app/key_dialog_host.h"
#include "device/device_state.h"
#include "device/main_window_messages.h"
#include "editors/composite_dialog.h"
#include "editors/profile_manager_dialog.h"
#include "editors/profile_manager_rows.h"
#include "editors/update_dialog.h"
#include "model/key_conversions.h"
#include "platform/app_settings.h"
#include "platform/autostart.h"
#include "platform/ini_file_cache.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/profile_file.h"
#include "skin/caption_style.h"
#include "skin/colour_chooser.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace qelvar {
namespace {

// Remembers that the user has been told the desktop has no notification area.
constexpr const char* kNoTrayNoticeValue = "NoTrayNotice";
// How long a window opened at start waits for its first frame before the device threads start
// anyway.
constexpr int kFirstFrameWaitMs = 1000;
constexpr const char* kDefaultWebLink = "https://www.example.com/qelvar";

// The web site buttons with the key of section SCREEN of the main skin file that holds the
// address of each, and its default; a button without an address is hidden. (The logo opens
// the web link address and is always shown.)
struct WebButton {
    int id;
    const char* screenKey;
    const char* defaultAddress;
};
constexpr WebButton kWebButtons[] = {{IDC_SITE, kScreenLinkKey, kDefaultWebLink},
                                     {IDC_SOCIAL1, kScreenSocialLinkKeys[0], ""},
                                     {IDC_SOCIAL2, kScreenSocialLinkKeys[1], ""}};

} // namespace

CQelvarDlg::CQelvarDlg(const MainWindowOptions& options, QWidget* parent)
    : CBaseDialog(102, parent, GetProgramPaths().mainSkinFile, GetProgramPaths().skinFolder),
      options_(options) {
    setObjectName("MainWindow");
    contact_ = std::make_unique<QtMainWindowContact>(*this, this);
    controls_ =
        std::make_unique<SkinnedControls>(*this, MainWindowLayout(), SkinFile(), SkinFolder());
    standardChooser_ = std::make_unique<StandardColourChooser>();
    listener_ = std::make_unique<KeyEventListener>();
    watcher_ = std::make_unique<PresenceWatcher>();
    connection_ = std::make_unique<ConnectionBanner>();
    keyDialogHost_ = std::make_unique<KeyDialogHost>(*this);
    keyDialog_ = std::make_unique<Qelvar_DlgComposite>(*keyDialogHost_, this);
    connect(this, &CQelvarDlg::keyEditRequested, this,
            [this](int buttonId, bool) { RunKeyDialog(buttonId); });
    // The dialog never refuses to close: the keyboard's removal and the program's end cancel it.
    connect(this, &CQelvarDlg::editorsCloseRequested, keyDialog_.get(),
            &Qelvar_DlgComposite::CloseIfOpen);
    connect(this, &CQelvarDlg::shutdownRequested, keyDialog_.get(),
            [this](bool*) { keyDialog_->CloseIfOpen(); });
    CreateDialogs();
    // A window that lives in the notification area is not in the task bar until it is opened.
    if (options_.trayAvailable)
        setWindowFlag(Qt::Tool, true);
}

CQelvarDlg::~CQelvarDlg() {
    StopDeviceThreads();
    if (&View() == this)
        SetConfigurationView(nullptr);
}

bool CQelvarDlg::OnInitDialog() {
    if (initialised_)
        return CBaseDialog::OnInitDialog(); // every later showing only reloads the skin
    // Hundreds of texts, layout keys and settings from a few files: each file is checked once.
    IniReadBatch reads;
    // The background decodes while the controls are made.
    if (!BeginSkin())
        return false;
    initialised_ = true;
    // The key pictures decode meanwhile on threads of their own, for the first painting; a
    // window started hidden decodes them only when it is first shown.
    if (!options_.startHidden)
        controls_->DecodeFirstPicturesAhead();

    setWindowIcon(AppIcon(kIconNoKeyboard));
    Device().cachedActiveProfile = -1;
    SetMainWindowContact(contact_.get());
    SetConfigurationView(this);
    if (options_.startHidden)
        Device().startupFlag = 1;

    CreateEmptyProfile(std::string(), 0, true);
    ReadWebAddresses();
    FitToScreen();
    if (!LayOut())
        return false;
    if (!controls_->AllPicturesLoaded())
        return false; // the reason has been written to stderr
    CreateStatusWidgets();
    ScaleControlTexts();
    SetUpKeyboardAccess();
    SetChangesPending(false);

    EnsureUserDataFolder();

    setWindowTitle(QString::fromStdString(GetText("MAIN_CAPTION")));
    CreateTrayMenu();
    if (options_.trayAvailable)
        CreateTrayIcon();
    ApplyLanguage(GetLanguageIndex());
    if (HasTray()) {
        contact_->Post(kMsgInit, kWordInit); // the window starts in the notification area
    } else {
        // Without a notification area a hidden window could not be found again: the window
        // stays in the task bar, minimised when started hidden, until a notification area
        // appears.
        startedMinimised_ = options_.startHidden;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!startedMinimised_) {
                    Open();
                    return;
                }
                // Shown first and minimised once it is on the screen: not every window
                // manager, and no Wayland compositor, starts a window minimised.
                minimiseWhenShown_ = true;
                show();
            },
            Qt::QueuedConnection);
        WatchForTray();
        if (options_.announceMissingTray && !options_.startHidden &&
            GetProfileString(kProfilesSection, kNoTrayNoticeValue, "0") != "1") {
            WriteProfileString(kProfilesSection, kNoTrayNoticeValue, "1");
            noTrayNoticeDue_ = true;
        }
        // The window opens now: the threads wait for its first frame (or, should none come,
        // a moment).
        firstFrameAwaited_ = !options_.startHidden;
    }
    if (firstFrameAwaited_)
        QTimer::singleShot(kFirstFrameWaitMs, this, [this] { AfterFirstFrame(); });
    else
        StartDeviceThreads();
    return true;
}

void CQelvarDlg::StartDeviceThreads() {
    if (!options_.startDeviceThreads || shutdownDone_)
        return;
    listener_->Start();
    watcher_->Start();
}

void CQelvarDlg::AfterFirstFrame() {
    if (!firstFrameAwaited_)
        return;
    firstFrameAwaited_ = false;
    StartDeviceThreads();
    if (noTrayNoticeDue_) {
        noTrayNoticeDue_ = false;
        Notify(GetText("MAIN_NO_TRAY_PROMPT"), TransientNotice::Kind::kDone);
    }
}

bool CQelvarDlg::LayOut() {
    controls_->Build(size());
    // The lighting panel's preview stands on the background.
    if (!FinishSkin())
        return false;
    panel_ = new LightingPanel(*this, *controls_, KeyButtonSlots(), Background(), *this,
                               *standardChooser_);
    if (QWidget* progress = controls_->Widget(IDC_PROGRESS))
        progress->hide();
    if (auto* version = controls_->Button(IDC_VERSION)) {
        version->setText(QString());
        version->setEnabled(false);
    }
    // The indicators never change state; the version label stays empty.
    ApplyFlipSetting();
    ConnectButtons();
    return true;
}

void CQelvarDlg::ApplyLanguage(int index) {
    if (index < 0 || index > 2)
        index = 0;
    IniReadBatch reads;
    if (about_)
        about_->ApplyLanguage(index);
    if (keyDialog_ && keyDialog_->OpenCount() > 0)
        keyDialog_->ApplyLanguage(index);
    auto tip = [&](int id, const char* key) {
        if (CPngButton* b = controls_->Button(id))
            b->SetTooltip(QString::fromStdString(GetText(key, index)), true);
    };
    tip(IDC_MINIMIZE, "MAIN_MINIMIZE_PROMPT");
    tip(IDC_MENU, "MAIN_MENU_PROMPT");
    tip(IDC_CLOSE, "MAIN_CLOSE_PROMPT");
    tip(IDC_HELP, "MAIN_HELP_PROMPT");
    tip(IDC_FLIP1, "FLIP_EDIT_TIP");
    tip(IDC_FLIP2, "FLIP_LOCK_TIP");
    if (CPngButton* link = controls_->Button(IDC_LINK))
        link->SetTooltip(QString::fromStdString(webLink_), true);

    if (panel_)
        panel_->ApplyLanguage(index);

    auto caption = [&](int id, const char* key, int size) {
        if (CPngButton* b = controls_->Button(id)) {
            StyleCaption(*b, size);
            b->setText(QString::fromStdString(GetText(key, index)));
        }
    };
    caption(IDC_PROFILE1, "PROFILE_1", kLargeCaptionPoints);
    caption(IDC_PROFILE1 + 1, "PROFILE_2", kLargeCaptionPoints);
    caption(IDC_PROFILE1 + 2, "PROFILE_3", kLargeCaptionPoints);
    caption(IDC_MACRO, "PROFILE_MACRO", kLargeCaptionPoints);
    caption(IDC_DEFAULT, "PROFILE_DEFAULT", kSmallCaptionPoints);
    caption(IDC_OK, "PROFILE_OK", kSmallCaptionPoints);
    caption(IDC_CANCEL, "PROFILE_CANCLE", kSmallCaptionPoints);
    caption(IDC_APPLY, "PROFILE_APPLY", kSmallCaptionPoints);
    caption(IDC_FLIP1, "FLIP_EDIT", kSmallCaptionPoints);
    caption(IDC_FLIP2, "FLIP_LOCK", kSmallCaptionPoints);

    if (trayMenu_) {
        const char* keys[] = {"MENU_11", "MENU_22", "MENU_33"};
        auto actions = trayMenu_->actions();
        for (int i = 0; i < 3 && i < actions.size(); ++i)
            actions[i]->setText(QString::fromStdString(GetText(keys[i], index)));
    }
    if (tray_)
        tray_->setToolTip(QString::fromStdString(GetText("KEYBOARD_TRAY_DESC", index)));
    if (keysShown_)
        ShowKeyAssignments();
    RebuildProfileMenu();
    ApplyAccessibleTexts(index);
}

void CQelvarDlg::showEvent(QShowEvent* event) {
    // Shown before any keyboard arrived: the keys show the empty profile.
    if (!keysShown_)
        ShowKeyAssignments();
    CBaseDialog::showEvent(event);
}

void CQelvarDlg::SetColourChooser(ColourChooser* chooser) {
    if (panel_)
        panel_->SetColourChooser(chooser ? *chooser : *standardChooser_);
}

void CQelvarDlg::RebuildProfileMenu() {
    // The working file mirrors the keyboard's configuration, whichever profile is active: the
    // box names that profile as the keyboard's, not the file. Until the keyboard and its active
    // profile are known it names what it opens.
    CPngButton* list = controls_->Button(IDC_PROFILE_LIST);
    if (!list)
        return;
    const int active = Device().cachedActiveProfile.load();
    const bool known = connection_ && connection_->Connected() && active >= 0 && active <= 2;
    const std::string name = known ? KeyboardProfileName(active) : GetText("ACC_PROFILE_LIST");
    StyleCaption(*list, kLargeCaptionPoints);
    list->setText(QString::fromStdString(name));
    list->SetTooltip(
        QString::fromStdString(known ? FormatText(GetText("PROFILE_ON_KEYBOARD_TIP"), name)
                                     : GetText("PROFILE_NONE_TIP")),
        true);
}

void CQelvarDlg::ReadWebAddresses() {
    webLink_ = ReadIniString(SkinFile(), "SCREEN", kScreenLinkKey, kDefaultWebLink);
    for (const WebButton& b : kWebButtons)
        webAddresses_[b.id] = ReadIniString(SkinFile(), "SCREEN", b.screenKey, b.defaultAddress);
}

void CQelvarDlg::CreateTrayMenu() {
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName("TrayMenu");
    QAction* open = trayMenu_->addAction(QString());
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold); // the default item
    connect(open, &QAction::triggered, this, &CQelvarDlg::Open);
    connect(trayMenu_->addAction(QString()), &QAction::triggered, this, &CQelvarDlg::ShowAbout);
    connect(trayMenu_->addAction(QString()), &QAction::triggered, this,
            &CQelvarDlg::ShutdownApplication);
}

void CQelvarDlg::CreateTrayIcon() {
    tray_ = new QSystemTrayIcon(AppIcon(trayState_.Shown()), this);
    tray_->setContextMenu(trayMenu_);
    tray_->setToolTip(QString::fromStdString(GetText("KEYBOARD_TRAY_DESC")));
    // Some notification areas report a click, others a double-click: either opens the window,
    // and the double-click that follows a click is not a second request.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r != QSystemTrayIcon::Trigger && r != QSystemTrayIcon::DoubleClick)
            return;
        if (r == QSystemTrayIcon::DoubleClick && lastTrayClick_.isValid() &&
            lastTrayClick_.elapsed() < QApplication::doubleClickInterval())
            return;
        lastTrayClick_.start();
        Open();
    });
    tray_->show();
}

void CQelvarDlg::WatchForTray() {
    // Started at log-in, the program may be up before the panel with the notification area:
    // keep asking, and move into the notification area once there is one.
    const std::function<bool()> probe =
        options_.trayProbe ? options_.trayProbe
                           : std::function<bool()>(&QSystemTrayIcon::isSystemTrayAvailable);
    trayWatch_ = new QTimer(this);
    trayWatch_->setInterval(options_.trayProbeIntervalMs);
    connect(trayWatch_, &QTimer::timeout, this, [this, probe] {
        if (shutdownDone_ || !probe())
            return;
        trayWatch_->stop();
        CreateTrayIcon();
        // A window that was only minimised because it had nowhere else to start goes where a
        // start at log-in puts it.
        if (startedMinimised_ && (isMinimized() || minimiseWhenShown_)) {
            minimiseWhenShown_ = false;
            hide();
            // Opened from there, it comes back where it was, not placed anew.
            setAttribute(Qt::WA_Moved, true);
        }
        startedMinimised_ = false;
    });
    trayWatch_->start();
}

void CQelvarDlg::SetStartAtLogIn(bool enabled) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    if (!SetAutostart(enabled, program))
        Prompts().ShowMessage(FormatText(GetText("MAIN_AUTOSTART_ERROR"), AutostartFile()));
}

void CQelvarDlg::ShowAbout() {
    if (about_) { // one about box at a time
        about_->raise();
        about_->activateWindow();
        return;
    }
    about_ = new CAboutDlg(webLink_, nullptr);
    about_->show();
}

} // namespace qelvar
