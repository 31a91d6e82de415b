// The main window's part in writes a user can trust: the backups to restore, the changes an
// Apply would write (listed, and summarised on the Apply button), and the switch of the
// read-back check. The backups themselves and the check are made by the core on every write.
#include "app/main_window.h"

#include "device/device_state.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_diff.h"
#include "profiles/profile_file.h"
#include "skin/png_button.h"

#include <QEvent>

#include <algorithm>

namespace qelvar {
namespace {

// Runs a function when the pointer enters the watched widget, before the widget's own
// handling (which shows its tooltip).
class EnterHook final : public QObject {
public:
    EnterHook(QObject* parent, std::function<void()> onEnter)
        : QObject(parent), onEnter_(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter)
            onEnter_();
        return false;
    }

private:
    std::function<void()> onEnter_;
};

size_t Capacity() {
    return size_t(std::max(0, int(Device().macroCapacity.load())));
}

} // namespace

void CQelvarDlg::InstallApplySummary() {
    CPngButton* apply = controls_->Button(IDC_APPLY);
    if (!apply)
        return;
    apply->installEventFilter(new EnterHook(apply, [this, apply] {
        if (apply->isEnabled())
            apply->SetTooltip(QString::fromStdString(ApplySummary()), true);
    }));
}

std::string CQelvarDlg::ApplySummary() const {
    // Against the working file: the configuration last read from or written to the keyboard,
    // so hovering costs no exchange with it.
    ProfileImage last;
    if (LoadProfileFile(WorkingProfileFile(), last) != 1)
        return GetText("PROFILE_APPLY");
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    return FormatText(GetText("APPLY_TIP"),
                      ChangesSummary(DiffConfigurations(last, TheProfileImage(), Capacity())));
}

void CQelvarDlg::ShowChangesCommand() {
    std::vector<std::string> lines;
    ProfileImage keyboard;
    ShowBusy(true);
    const bool read = ReadDeviceConfiguration(keyboard);
    ShowBusy(false);
    if (!read) {
        if (LoadProfileFile(WorkingProfileFile(), keyboard) != 1)
            keyboard.MakeEmpty();
        lines.push_back(GetText("CHANGES_NOT_READ"));
    }
    ConfigurationDiff diff;
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        diff = DiffConfigurations(keyboard, TheProfileImage(), Capacity());
    }
    lines.push_back(ChangesSummary(diff));
    for (std::string& line : DescribeChanges(diff))
        lines.push_back(std::move(line));
    if (changesViewer_) {
        changesViewer_(this, lines);
        return;
    }
    ChangesDialog dialog(lines, this);
    dialog.exec();
}

void CQelvarDlg::RestoreBackupCommand() {
    const std::vector<BackupEntry> backups = BackupStore::OfUser().List();
    if (backups.empty()) {
        Prompts().ShowMessage(GetText("RESTORE_NONE"));
        return;
    }
    const BackupChooser choose = backupChooser_ ? backupChooser_ : StandardBackupChooser();
    const std::optional<BackupEntry> chosen = choose(this, backups);
    if (!chosen)
        return;
    if (ChangesPending() && !Prompts().AskYesNo(GetText("RESTORE_DROPS_CHANGES")))
        return;
    ShowBusy(true);
    const bool restored = RestoreBackup(*chosen);
    ShowBusy(false);
    ShowKeyAssignments();
    if (restored)
        Prompts().ShowMessage(FormatText(GetText("RESTORE_DONE"), chosen->TimeText()));
}

} // namespace qelvar
