// The main window's honesty about the keyboard: its connection state at a glance, actions that
// need the keyboard refused while it is absent, short notices of what an action did, and the
// import that asks first and keeps what it replaces.
#include "app/main_window.h"

#include "app/companion.h"
#include "app/connection_banner.h"
#include "device/device_state.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"
#include "skin/skin_style.h"
#include "skin/veil.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace qelvar {
namespace {

std::string FileNameOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

} // namespace

void CQelvarDlg::CreateStatusWidgets() {
    if (auto* label = controls_->Get<QLabel>(kConnectionLabelId)) {
        UseSkinLabelColours(*label);
        connection_->Attach(label);
    }
    notice_ = controls_->Get<TransientNotice>(kNoticeId);
    if (!notice_) // the table always has one; never leave the window without
        notice_ = new TransientNotice(this);
    connect(notice_, &TransientNotice::shown, this, &CQelvarDlg::noticeShown);
    panelVeil_ = new Veil(this);
    panelVeil_->setObjectName(QStringLiteral("LightingVeil"));
    panelVeil_->setGeometry(panel_->geometry());
    connect(panelVeil_, &Veil::clicked, this, [this] { KeyboardReady(); });
    ShowConnection(connection_->Connected());
}

void CQelvarDlg::ShowConnection(bool connected) {
    if (connected)
        connection_->Arrived(Device().keyCount.load());
    else
        connection_->Removed();
    RebuildProfileMenu();
    // The lighting panel writes each change at once and shows what the keyboard holds: without
    // a keyboard there is nothing it could show or change.
    if (panel_)
        panel_->setEnabled(connected);
    if (panelVeil_) {
        panelVeil_->SetText(QString::fromStdString(DescribeConnection(connection_->State()).state));
        panelVeil_->setVisible(!connected);
        panelVeil_->raise();
    }
}

bool CQelvarDlg::KeyboardReady() {
    if (connection_->Connected())
        return true;
    const KeyboardConnection& state = connection_->State();
    Notify(state.deniedPath.empty() ? GetText("MAIN_NEEDS_KEYBOARD")
                                    : DescribeConnection(state).detail,
           TransientNotice::Kind::kFailed);
    return false;
}

void CQelvarDlg::Notify(const std::string& text, TransientNotice::Kind kind, Unseen unseen) {
    // A notice under another window, or in a hidden one, would go unseen: a failure then
    // becomes a message, and a confirmation of something the user just did is not needed.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!isVisible() || isMinimized() || (modal && modal != this)) {
        if (kind == TransientNotice::Kind::kFailed && unseen == Unseen::kMessage)
            Prompts().ShowMessage(text);
        return;
    }
    if (notice_->geometry().topLeft() == QPoint(1, 1)) // a skin without the area
        notice_->setGeometry(width() / 4, height() - 48, width() / 2, 40);
    notice_->Show(QString::fromStdString(text), kind);
}

void CQelvarDlg::ApplyAndReport(const char* doneKey, BackupTrigger trigger) {
    if (!ChangesPending())
        return; // nothing to write, nothing to tell
    if (!KeyboardReady())
        return;
    ShowBusy(true);
    const bool written = ApplyPendingChanges(trigger);
    ShowBusy(false);
    if (written)
        Notify(GetText(doneKey), TransientNotice::Kind::kDone);
    else
        Notify(GetText("MAIN_APPLY_FAILED"), TransientNotice::Kind::kFailed, Unseen::kDropped);
}

void CQelvarDlg::ImportProfile(const std::string& path) {
    if (!KeyboardReady())
        return;
    // A file that cannot be imported changes nothing, and nothing is asked about it.
    if (ValidateProfileFile(path) != 1) {
        Prompts().ShowMessage(GetText("MAIN_PROMPT_INPORT"));
        return;
    }
    if (!Prompts().AskYesNo(FormatText(GetText("MAIN_IMPORT_CONFIRM"), FileNameOf(path))))
        return;
    // The import keeps what it replaces as a backup first, and asks when it cannot.
    const bool written = ImportProfileFile(path);
    ShowKeyAssignments();
    if (written)
        Notify(GetText("MAIN_IMPORT_DONE"), TransientNotice::Kind::kDone);
    else
        Notify(GetText("MAIN_IMPORT_NOT_WRITTEN"), TransientNotice::Kind::kFailed,
               Unseen::kDropped);
}

void CQelvarDlg::ExportProfile(const std::string& path) {
    // Without a keyboard the window holds an empty configuration, not a backup of anything.
    if (!KeyboardReady())
        return;
    if (ExportProfileFile(path))
        Notify(FormatText(GetText("MAIN_EXPORT_DONE"), path), TransientNotice::Kind::kDone);
    else
        Prompts().ShowMessage(FormatText(GetText("MAIN_PROMPT_EXPORT"), path));
}

void CQelvarDlg::OpenPage(const std::string& target) {
    const std::string failure = OpenPageFailure(target);
    if (!failure.empty())
        Notify(failure, TransientNotice::Kind::kFailed);
}

} // namespace qelvar
