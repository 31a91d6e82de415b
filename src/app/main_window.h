// CQelvarDlg: the main window. A skinned dialog with the keyboard as a picture made of key
// buttons, the function buttons around it and the lighting panel. It lives in the notification
// area for the whole run, follows the keyboard through the device threads' messages, and is
// where the configuration is applied, profiles are switched and files imported and exported.
#pragma once

#include "app/lighting_panel.h"
#include "app/qt_main_window_contact.h"
#include "app/safety_dialogs.h"
#include "device/key_event_listener.h"
#include "device/presence_watcher.h"
#include "device/tray_icon_state.h"
#include "editors/dialog_services.h"
#include "profiles/configuration_view.h"
#include "skin/base_dialog.h"
#include "skin/skinned_controls.h"
#include "skin/transient_notice.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace qelvar {

class CAboutDlg;
class ConnectionBanner;
class Veil;
class CPngButton;
class ColourChooser;
class KeyDialogHost;
class Qelvar_DlgComposite;
class CQelvar_DlgProfile;
class CQelvar_DlgUpdate;
class SingleInstance;

struct MainWindowOptions {
    bool startHidden = false; // "/Start"
    // Whether the desktop has a notification area at start. Without one the window stays in
    // the task bar (minimised with "/Start") until a notification area appears.
    bool trayAvailable = false;
    // Asked every trayProbeIntervalMs while there is no notification area, whether one has
    // appeared since (a panel started after the program at log-in); by default the desktop.
    std::function<bool()> trayProbe;
    int trayProbeIntervalMs = 2000;
    bool startDeviceThreads = true;
    // Tell the user, once, when there is no notification area to live in.
    bool announceMissingTray = true;
    // The room the window has on the screen (tests); empty: the screen's available area.
    QRect availableArea;
};

// Control ids of the main window (its dialog template).
enum MainWindowControl : int {
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_PROFILE_LIST = 1005,
    IDC_APPLY = 1006,
    IDC_MACRO = 1007,
    IDC_LINK = 1121,
    IDC_HELP = 1122,
    IDC_MINIMIZE = 1123,
    IDC_CLOSE = 1124,
    IDC_FLIP_INDICATOR = 1129,
    IDC_FLIP1 = 1130,
    IDC_FLIP2 = 1131,
    IDC_VERSION = 1134,
    IDC_PROFILE1 = 1135,
    IDC_DEFAULT = 1138,
    IDC_MENU = 1139,
    IDC_PROGRESS = 1177,
    IDC_SITE = 1219,
    IDC_SOCIAL1 = 1220,
    IDC_SOCIAL2 = 1221,
};
// Commands of the tray menu and the button menu.
enum MainWindowCommand : int {
    ID_OPEN = 32771,
    ID_ABOUT = 32773,
    ID_EXIT = 32774,
    ID_IMPORT = 32776,
    ID_EXPORT = 32777,
    ID_UPDATE = 32780,
    ID_START_AT_LOGIN = 32781,
    ID_RESTORE_BACKUP = 32782,
    ID_SHOW_CHANGES = 32783,
    ID_VERIFY_WRITES = 32784,
};

class CQelvarDlg : public CBaseDialog,
                   public MainWindowHandler,
                   public ConfigurationView,
                   public LightingPanelHost {
    Q_OBJECT

public:
    CQelvarDlg(const MainWindowOptions& options, QWidget* parent = nullptr);
    ~CQelvarDlg() override;

    bool OnInitDialog() override;

    // Messages from another instance ("OPEN", "KILL").
    void OnInstanceMessage(uint32_t message, uint32_t word);

    // The commands of the menus and buttons.
    void Open();
    void ShutdownApplication();
    // Writes the pending changes; what the keyboard held is backed up first, as made before
    // `trigger`.
    void Apply(BackupTrigger trigger = BackupTrigger::kApply);
    void SelectProfile(int profile);
    void RestoreDefaults();
    // The flip setting: set, the keys F1..F4 are locked against changes in this window.
    void SetFlip(bool locked);
    void ImportProfile(const std::string& path);
    void ExportProfile(const std::string& path);
    void ShowHelp();
    void ShowAbout();
    // "Start at log-in": writes or removes the autostart entry; says so when it cannot.
    void SetStartAtLogIn(bool enabled);
    // The button menu's items (each carries its command id as data), and running one.
    void FillButtonMenu(QMenu& menu);
    void RunMenuCommand(int commandId);
    // "Restore a Backup...": the list of backups, and the chosen one written back.
    void RestoreBackupCommand();
    // "Show Changes...": the pending changes against what the keyboard holds.
    void ShowChangesCommand();
    // The Apply button's tooltip: a summary of the pending changes ("Apply: 3 keys, 1 macro")
    // against the configuration last read from the keyboard.
    std::string ApplySummary() const;
    // What the two commands show their lists with (tests replace them).
    void SetBackupChooser(BackupChooser chooser) { backupChooser_ = std::move(chooser); }
    using ChangesViewer = std::function<void(QWidget* parent, const std::vector<std::string>&)>;
    void SetChangesViewer(ChangesViewer viewer) { changesViewer_ = std::move(viewer); }
    // A key button's click: in the lighting view the panel paints the key, otherwise the key's
    // function is edited (OpenForKey).
    void KeyClicked(int buttonId);
    void OpenForKey(int buttonId);
    // The profile whose key table the key buttons show (0 while the keyboard's is unknown).
    int ProfileShown() const;
    // The keyboard's connection as the window shows it.
    const ConnectionBanner& Connection() const { return *connection_; }
    // The short notice the window shows now (empty when none), and its kind.
    QString NoticeShown() const { return notice_ ? notice_->Shown() : QString(); }
    TransientNotice::Kind NoticeKind() const { return notice_->ShownKind(); }

    // MainWindowHandler
    void OnPrivateMessage(uint32_t message, uint32_t word) override;
    void OnWindowTimer(uint32_t timerId) override;
    void OnSetTrayIcon(int mode, int icon) override;
    void OnHideWindow() override;
    void OnShowMessage(const std::string& textKey) override;
    void OnKeyboardAccessDenied(const std::string& path) override;

    // ConfigurationView and LightingPanelHost
    bool ChangesPending() const override;
    void SetChangesPending(bool pending) override;
    void ShowKeyAssignments() override;
    void RunApply() override { Apply(); }
    void RebuildProfileMenu() override;
    bool AssignmentDialogOpen() const override;
    bool ProfileManagerChangesPending() const override;
    void ProfileManagerActiveChanged(int n) override;

    // The profile manager and the firmware update dialog, run modally; and what this window
    // hands them (tests replace the file chooser and the program starter there).
    void RunProfileManager();
    void RunFirmwareUpdate();
    CQelvar_DlgProfile& ProfileManager() { return *profileDlg_; }
    CQelvar_DlgUpdate& UpdateDialog() { return *updateDlg_; }
    DialogServices& Services() { return services_; }

    // For tests and the tray: the window's parts.
    SkinnedControls& Controls() { return *controls_; }
    QtMainWindowContact& Contact() { return *contact_; }
    LightingPanel& Lighting() { return *panel_; }
    // What the colour buttons' "other" asks (null: the standard colour dialog); kept, not owned.
    void SetColourChooser(ColourChooser* chooser);
    QSystemTrayIcon* Tray() const { return tray_; }
    // Whether the window lives in the notification area (it has its icon there).
    bool HasTray() const { return tray_ != nullptr; }
    Qelvar_DlgComposite& KeyDialog() { return *keyDialog_; }
    QMenu* TrayMenu() const { return trayMenu_; }
    int TrayIconShown() const { return trayState_.Shown(); }
    bool ShutdownDone() const { return shutdownDone_; }
    // Stops the device threads and empties the images; after the event loop has ended.
    void FinishShutdown();
    const KeyEventListener& Listener() const { return *listener_; }
    // Stops the device threads and waits for them, running their pending messages meanwhile.
    void StopDeviceThreads();

signals:
    // Entry points of the windows that edit keys and profiles and update the firmware.
    void keyEditRequested(int buttonId, bool macroEditMode);
    void profileManagerRequested();
    void firmwareUpdateRequested();
    // The window was shown by Open (tests count these).
    void opened();
    // A short notice appeared in the window.
    void noticeShown(const QString& text);
    // The keyboard went away: windows that edit its configuration close.
    void editorsCloseRequested();
    // The program is asked to end; a window that must stay open sets *refused.
    void shutdownRequested(bool* refused);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    // False when the skin's background or mask cannot be read.
    bool LayOut();
    void StartDeviceThreads();
    // Runs once the first frame of a window opened at start is on the screen.
    void AfterFirstFrame();
    void ConnectButtons();
    void CreateTrayMenu();
    void CreateTrayIcon();
    void WatchForTray();
    void ReadWebAddresses();
    void ApplyLanguage(int languageIndex);
    void ApplyFlipSetting();
    std::vector<KeyButtonSlot> KeyButtonSlots() const;
    void OnKeyboardFound();
    void OnKeyboardProfileChanged();
    void MarkActiveProfile(int profile);
    void ShowButtonMenu();
    void CloseEditors();
    void HideOrEnd(); // the close box and Cancel
    void ShowBusy(bool show);
    void CreateDialogs();
    // Keeps the Apply button's tooltip up to date with the changes it would write.
    void InstallApplySummary();
    std::string KeyDescriptionOf(int buttonId) const;
    // Runs the combined assignment dialog for a key, the key button in its editing look.
    void RunKeyDialog(int buttonId);
    // The window at a scale that fits the screen, and kept on it (main_window_screen.cpp).
    QRect AvailableArea() const;
    void FitToScreen();
    void ScaleControlTexts();
    void KeepOnScreen();
    // Focus, Tab order, Enter and accessible texts (main_window_access.cpp).
    void SetUpKeyboardAccess();
    void ApplyAccessibleTexts(int languageIndex);
    // Enter on a focused button other than Apply and OK clicks it; true when it was taken.
    bool EnterOnFocusedButton(QKeyEvent* event);
    // The connection state and the notice (main_window_outcomes.cpp).
    void CreateStatusWidgets();
    void ShowConnection(bool connected);
    // True when the keyboard is connected; otherwise tells the user that this needs it.
    bool KeyboardReady();
    // A short notice in the window. A failure that cannot be seen there becomes a message,
    // unless the user has been told already (the writes to the keyboard say why they failed).
    enum class Unseen { kMessage, kDropped };
    void Notify(const std::string& text, TransientNotice::Kind kind,
                Unseen unseen = Unseen::kMessage);
    // Writes pending changes; says so with `doneKey`'s text, or that the keyboard refused.
    void ApplyAndReport(const char* doneKey, BackupTrigger trigger);
    // Opens the help page or a web address, and says so when it cannot.
    void OpenPage(const std::string& pathOrUrl);

    MainWindowOptions options_;
    std::unique_ptr<SkinnedControls> controls_;
    std::unique_ptr<QtMainWindowContact> contact_;
    std::unique_ptr<KeyEventListener> listener_;
    std::unique_ptr<PresenceWatcher> watcher_;
    std::unique_ptr<KeyDialogHost> keyDialogHost_;
    std::unique_ptr<Qelvar_DlgComposite> keyDialog_;
    LightingPanel* panel_ = nullptr;
    std::unique_ptr<ColourChooser> standardChooser_;
    TrayIconState trayState_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer* trayWatch_ = nullptr;
    QPointer<CAboutDlg> about_;
    std::unique_ptr<ConnectionBanner> connection_;
    TransientNotice* notice_ = nullptr;
    Veil* panelVeil_ = nullptr; // over the lighting panel while there is no keyboard
    std::string webLink_;
    std::map<int, std::string> webAddresses_; // of the web site buttons, by control id
    bool startedMinimised_ = false;           // "/Start" without a notification area
    bool minimiseWhenShown_ = false;          // ... and not yet minimised
    bool shutdownDone_ = false;
    // Opened at start, the window shows its first frame before the device threads start (a
    // keyboard's arrival read takes many exchanges) and before the notice that there is no
    // notification area.
    bool firstFrameAwaited_ = false;
    bool noTrayNoticeDue_ = false;
    bool initialised_ = false;
    // The key buttons have shown the assignments once (at the keyboard's arrival, or when the
    // window was first shown without one); until then a language change leaves them alone.
    bool keysShown_ = false;
    QElapsedTimer lastTrayClick_;
    std::vector<QPixmap> progressFrames_; // the busy pictures, loaded on first use
    int progressFrame_ = 0;
    QElapsedTimer progressClock_;
    std::unique_ptr<FileChooser> fileChooser_;
    std::unique_ptr<ProgramStarter> programStarter_;
    DialogServices services_;
    std::unique_ptr<CQelvar_DlgProfile> profileDlg_;
    std::unique_ptr<CQelvar_DlgUpdate> updateDlg_;
    BackupChooser backupChooser_;
    ChangesViewer changesViewer_;
};

} // namespace qelvar
