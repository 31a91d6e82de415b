// The two windows behind the button menu's "Restore a Backup..." and "Show Changes...": the
// list of backups to choose one from (time, size and what each was made before, as
// `qelvarctl backups` lists them), and the changes not yet applied.
#pragma once

#include "profiles/backup_store.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTreeWidget;

namespace qelvar {

class BackupListDialog : public QDialog {
    Q_OBJECT

public:
    // Made as a window of its own over `owner`, in the desktop's style like the other
    // standard dialogs.
    BackupListDialog(const std::vector<BackupEntry>& backups, QWidget* owner);
    QTreeWidget* List() const { return list_; }
    // The backup of the selected row (the newest is selected at first).
    std::optional<BackupEntry> Selected() const;

private:
    std::vector<BackupEntry> backups_;
    QTreeWidget* list_ = nullptr;
};

// Lets the user pick a backup from the list; nothing when cancelled. Tests replace it.
using BackupChooser = std::function<std::optional<BackupEntry>(
    QWidget* parent, const std::vector<BackupEntry>& backups)>;
BackupChooser StandardBackupChooser();

// A read-only listing of lines with an OK button.
class ChangesDialog : public QDialog {
    Q_OBJECT

public:
    ChangesDialog(const std::vector<std::string>& lines, QWidget* owner);
    QString Text() const;

private:
    QString text_;
};

} // namespace qelvar
