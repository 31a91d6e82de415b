// The main window's messages, timers, tray icon and commands.
#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/app_icons.h"
#include "app/companion.h"
#include "app/connection_banner.h"
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "device/main_window_messages.h"
#include "editors/file_chooser.h"
#include "model/lighting_writer.h"
#include "platform/app_settings.h"
#include "platform/autostart.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/config_transfer.h"
#include "skin/clickable_picture.h"
#include "skin/skin_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace qelvar {
namespace {

constexpr int kBusyFrameMs = 50; // one progress picture after the other, as timer 1050 ticks

} // namespace

// ---- Messages from the device threads and other instances --------------------------------

void CQelvarDlg::OnPrivateMessage(uint32_t message, uint32_t word) {
    switch (message) {
    case kMsgProf:
        if (word == kWordProf)
            OnKeyboardFound();
        break;
    case kMsgRemoved:
        ShowConnection(false);
        CloseEditors();
        // Without a notification area a hidden window could not be found again.
        if (HasTray())
            hide();
        break;
    case kMsgOpen:
        if (word == kWordOpen)
            Open();
        break;
    case kMsgKill:
        if (word == kWordKill)
            ShutdownApplication();
        break;
    case kMsgInit:
        if (word == kWordInit)
            hide();
        break;
    case kMsgLang:
        if (word == kWordLang)
            ApplyLanguage(GetLanguageIndex());
        break;
    default:
        break;
    }
}

void CQelvarDlg::OnInstanceMessage(uint32_t message, uint32_t word) {
    if ((message == kMsgOpen && word == kWordOpen) || (message == kMsgKill && word == kWordKill))
        OnPrivateMessage(message, word);
}

void CQelvarDlg::OnKeyboardFound() {
    ShowConnection(true);
    ReloadWorkingProfile(0);
    int active = GetActiveProfile();
    MarkActiveProfile(active);
    panel_->OnKeyboardFound(active);
}

void CQelvarDlg::OnKeyboardProfileChanged() {
    DeviceStateBlock block;
    if (ReadDeviceStateBlock(block.bytes.data()) != 1)
        return;
    const int active = block.ActiveProfile() <= 2 ? block.ActiveProfile() : 0;
    panel_->LeaveViewFor(active);
    // The cached profile stays the one being edited until the switch: pending edits that the
    // user chooses to apply first still go to it.
    if (!SwitchProfile(active))
        return;
    MarkActiveProfile(active);
    panel_->ReloadUserModesOfAllProfiles(active);
}

void CQelvarDlg::OnWindowTimer(uint32_t timerId) {
    contact_->StopTimer(timerId);
    switch (timerId) {
    case kTimerLighting:
        panel_->Reload();
        break;
    case kTimerProfile:
        OnKeyboardProfileChanged();
        panel_->Reload();
        break;
    default:
        break;
    }
}

void CQelvarDlg::OnSetTrayIcon(int mode, int icon) {
    int shown = trayState_.Apply(mode, icon);
    if (shown == 0)
        return;
    setWindowIcon(AppIcon(shown));
    if (tray_)
        tray_->setIcon(AppIcon(shown));
}

void CQelvarDlg::OnHideWindow() {
    if (HasTray())
        hide();
}

void CQelvarDlg::OnShowMessage(const std::string& textKey) {
    Prompts().ShowMessage(GetText(textKey));
}

void CQelvarDlg::OnKeyboardAccessDenied(const std::string& path) {
    connection_->AccessDenied(path);
    ShowConnection(connection_->Connected());
    if (!path.empty())
        Prompts().ShowMessage(FormatText(GetText("MAIN_ACCESS_DENIED_PROMPT"), path));
}

// ---- Commands ------------------------------------------------------------------------------

void CQelvarDlg::Open() {
    if (Device().lastReportedState.load() != 1 && HasTray()) {
        Prompts().ShowMessage(GetText("MAIN_NO_DEVICE_PROMPT"));
        return;
    }
    startedMinimised_ = false;
    if (windowType() == Qt::Tool)
        setWindowFlag(Qt::Tool, false); // in the task bar while open
    showNormal();
    KeepOnScreen();
    // Painted now, before any work already waiting (a keyboard's arrival read) runs.
    repaint();
    raise();
    activateWindow();
    emit opened();
}

void CQelvarDlg::ShowBusy(bool show) {
    auto* progress = controls_->Get<QLabel>(IDC_PROGRESS);
    if (!progress)
        return;
    if (!show) {
        SetReportTrace(nullptr);
        progress->hide();
        return;
    }
    if (progressFrames_.empty()) {
        const QDir skins(QString::fromStdString(SkinFolder()));
        for (int n = 1; n <= kProgressPictureCount; ++n)
            progressFrames_.push_back(QPixmap::fromImage(ReadSkinPicture(
                skins.filePath(QString::fromStdString(ProgressPicture(n))), controls_->Density())));
    }
    progressFrame_ = 0;
    progress->setPixmap(progressFrames_[0]);
    progress->show();
    progress->repaint();
    // Apply talks to the keyboard on this thread: the next frame is drawn between two reports
    // once 50 ms have passed, as a timer would, while the window cannot run its event loop.
    progressClock_.start();
    SetReportTrace([this, progress](char, const uint8_t*, size_t) {
        // Every exchange passes here, the presence watcher's at an arrival too: only this
        // window's own thread may draw.
        if (QThread::currentThread() != thread())
            return;
        if (progressClock_.elapsed() < kBusyFrameMs)
            return;
        progressClock_.restart();
        progressFrame_ = (progressFrame_ + 1) % int(progressFrames_.size());
        progress->setPixmap(progressFrames_[size_t(progressFrame_)]);
        progress->repaint();
    });
}

void CQelvarDlg::Apply(BackupTrigger trigger) {
    ApplyAndReport("MAIN_APPLY_DONE", trigger);
}

bool CQelvarDlg::ChangesPending() const {
    CPngButton* apply = controls_ ? controls_->Button(IDC_APPLY) : nullptr;
    return apply && apply->isEnabled();
}

void CQelvarDlg::SetChangesPending(bool pending) {
    if (CPngButton* apply = controls_ ? controls_->Button(IDC_APPLY) : nullptr)
        apply->setEnabled(pending);
}

void CQelvarDlg::FillButtonMenu(QMenu& menu) {
    menu.setObjectName("ButtonMenu");
    auto add = [&](int command, const char* textKey) {
        QAction* action = menu.addAction(QString::fromStdString(GetText(textKey)));
        action->setData(command);
        return action;
    };
    add(ID_IMPORT, "MENU_1");
    add(ID_EXPORT, "MENU_2");
    add(ID_UPDATE, "MENU_4");
    menu.addSeparator();
    add(ID_SHOW_CHANGES, "MENU_SHOW_CHANGES");
    add(ID_RESTORE_BACKUP, "MENU_RESTORE_BACKUP");
    QAction* verify = add(ID_VERIFY_WRITES, "MENU_VERIFY_WRITES");
    verify->setCheckable(true);
    verify->setChecked(ReadVerifyWritesSetting());
    menu.addSeparator();
    QAction* logIn = add(ID_START_AT_LOGIN, "MENU_AUTOSTART");
    logIn->setCheckable(true);
    logIn->setChecked(AutostartEnabled());
    // Without a notification area this is the way to the about box.
    add(ID_ABOUT, "MENU_3");
}

void CQelvarDlg::ShowButtonMenu() {
    QMenu menu(this);
    FillButtonMenu(menu);
    // The command runs once the menu has closed, so that its dialogs do not open over it.
    if (QAction* chosen = menu.exec(QCursor::pos()))
        RunMenuCommand(chosen->data().toInt());
}

void CQelvarDlg::RunMenuCommand(int commandId) {
    // A chooser's title is its menu item's text, without the dots that say a dialog follows.
    auto choose = [this](FileChooserMode mode, const char* titleKey, const std::string& name) {
        FileChoiceRequest request = ProfileFileChoice(mode, name);
        request.title = GetText(titleKey);
        while (!request.title.empty() && request.title.back() == '.')
            request.title.pop_back();
        return services_.files->Choose(this, request);
    };
    switch (commandId) {
    // Without a keyboard there is nothing to import to or export from: no file is asked for.
    case ID_IMPORT:
        if (!KeyboardReady())
            break;
        if (auto file = choose(FileChooserMode::kOpen, "MENU_1", std::string()))
            ImportProfile(*file);
        break;
    case ID_EXPORT:
        if (!KeyboardReady())
            break;
        if (auto file = choose(FileChooserMode::kSave, "MENU_2", "profile.fwc"))
            ExportProfile(*file);
        break;
    case ID_START_AT_LOGIN:
        SetStartAtLogIn(!AutostartEnabled());
        break;
    case ID_ABOUT:
        ShowAbout();
        break;
    case ID_SHOW_CHANGES:
        ShowChangesCommand();
        break;
    case ID_RESTORE_BACKUP:
        RestoreBackupCommand();
        break;
    case ID_VERIFY_WRITES:
        WriteVerifyWritesSetting(!ReadVerifyWritesSetting());
        break;
    case ID_UPDATE:
        emit firmwareUpdateRequested();
        break;
    default:
        break;
    }
}

void CQelvarDlg::ShowHelp() {
    OpenPage(GetProgramPaths().helpFolder + "index.html");
}

void CQelvarDlg::CloseEditors() {
    if (about_)
        about_->close();
    emit editorsCloseRequested();
    setFocus();
}

void CQelvarDlg::StopDeviceThreads() {
    contact_->BeginShutdown();
    listener_->RequestStop();
    watcher_->RequestStop();
    // A device thread may wait in Send for this thread: keep running its calls meanwhile.
    const bool onGui = QThread::currentThread() == thread();
    for (int i = 0; i < 1000; ++i) {
        bool joined = watcher_->Join(std::chrono::milliseconds(5));
        joined = listener_->Join(std::chrono::milliseconds(5)) && joined;
        if (joined)
            break;
        if (onGui)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (&CurrentMainWindowContact() == contact_.get())
        SetMainWindowContact(nullptr);
}

void CQelvarDlg::ShutdownApplication() {
    if (shutdownDone_)
        return;
    hide();
    // Windows that edit something may refuse to close; the program then keeps running.
    bool refused = false;
    emit shutdownRequested(&refused);
    if (refused)
        return;
    if (about_)
        about_->close();
    shutdownDone_ = true;
    if (trayWatch_)
        trayWatch_->stop();
    if (tray_)
        tray_->hide();
    SetChangesPending(false);
    // The rest happens once the event loop has ended (FinishShutdown), so that nothing is torn
    // down under a message box, menu or handler still running further up this thread's stack.
    QApplication::quit();
}

void CQelvarDlg::FinishShutdown() {
    StopDeviceThreads();
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().MakeEmpty();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(TransferLock());
        TheTransferImage().MakeEmpty();
    }
    ReleaseSkin();
}

// ---- Window behaviour ------------------------------------------------------------------------

void CQelvarDlg::keyPressEvent(QKeyEvent* event) {
    if (EnterOnFocusedButton(event)) {
        event->accept();
        return;
    }
    // Otherwise Enter and Esc do nothing: the window closes only through its buttons.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    CBaseDialog::keyPressEvent(event);
}

void CQelvarDlg::HideOrEnd() {
    // The window only hides: the program keeps running in the notification area. Without
    // one, a hidden window could not be found again, so closing it ends the program.
    if (shutdownDone_)
        return;
    if (HasTray())
        hide();
    else
        ShutdownApplication();
}

void CQelvarDlg::paintEvent(QPaintEvent* event) {
    CBaseDialog::paintEvent(event);
    // A frame painted while the window is exposed reaches the screen once this painting ends.
    if (firstFrameAwaited_ && windowHandle() && windowHandle()->isExposed())
        QMetaObject::invokeMethod(
            this, [this] { AfterFirstFrame(); }, Qt::QueuedConnection);
    if (minimiseWhenShown_) {
        minimiseWhenShown_ = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (startedMinimised_)
                    showMinimized();
            },
            Qt::QueuedConnection);
    }
}

void CQelvarDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    HideOrEnd();
}

void CQelvarDlg::reject() {
    HideOrEnd();
} // Cancel

void CQelvarDlg::accept() { // OK
    if (shutdownDone_)
        return;
    Apply();
    if (HasTray())
        hide();
}

} // namespace qelvar
