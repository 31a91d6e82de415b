/*
 * Builds the two dialogs around backups and pending changes: a list from which one backup is
 * picked, and a read-only text of change lines. The list dialog only reports a choice; restoring
 * is left to the caller, which reaches it through the function StandardBackupChooser returns. Both
 * dialogs take their captions from the language texts and share one minimum size.
 */
#include "app/safety_dialogs.h"

#include "platform/language_texts.h"
#include "skin/standard_dialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cctype>

namespace qelvar {
namespace {

QString Tr(const char* key) {
    return QString::fromStdString(GetText(key));
}

// What a backup was made before, in the user's language ("BACKUP_MADE_BEFORE_IMPORT"); the
// word of the file name for a trigger the language file does not know.
std::string TriggerText(const std::string& trigger) {
    // Upper-cases the word and turns hyphens into underscores, so "a-b" gives
    // BACKUP_MADE_BEFORE_A_B. The cast to unsigned char matters because toupper is undefined for
    // negative values other than EOF.
    std::string key = "BACKUP_MADE_BEFORE_";
    for (char c : trigger)
        key += c == '-' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return BackupTriggerFromName(trigger) ? GetText(key) : trigger;
}

constexpr int kListWidth = 560;
constexpr int kListHeight = 320;

} // namespace

BackupListDialog::BackupListDialog(const std::vector<BackupEntry>& backups, QWidget* owner)
    : backups_(backups) {
    setObjectName("BackupListDialog");
    AttachToOwner(*this, owner);
    setWindowTitle(Tr("RESTORE_TITLE"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(
        {Tr("RESTORE_COLUMN_TIME"), Tr("RESTORE_COLUMN_SIZE"), Tr("RESTORE_COLUMN_TRIGGER")});
    // Rows are added in the order of backups_ and are not sorted afterwards. Selected uses the row
    // number as an index into backups_, so turning on sorting here would make it return the wrong
    // backup.
    for (const BackupEntry& e : backups_) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, QString::fromStdString(e.TimeText()));
        row->setText(1, QString::number(qulonglong(e.size)));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(2, QString::fromStdString(TriggerText(e.trigger)));
        row->setToolTip(0, QString::fromStdString(e.path));
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setMinimumSize(kListWidth, kListHeight);
    // The first row starts as the current one, so Restore has a choice to act on at once; with no
    // backups the button is disabled instead.
    if (!backups_.empty())
        list_->setCurrentItem(list_->topLevelItem(0));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* restore = buttons->addButton(Tr("RESTORE_BUTTON"), QDialogButtonBox::AcceptRole);
    restore->setEnabled(!backups_.empty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click accepts the dialog just as the Restore button does, with the clicked row as
    // the current one.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

std::optional<BackupEntry> BackupListDialog::Selected() const {
    // Without a current item the index is -1, which the range check below turns into an empty
    // result.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || size_t(row) >= backups_.size())
        return std::nullopt;
    return backups_[size_t(row)];
}

BackupChooser StandardBackupChooser() {
    return [](QWidget* parent, const std::vector<BackupEntry>& backups) {
        BackupListDialog dialog(backups, parent);
        // The entry is returned by value, so it outlives the dialog; cancelling gives the same
        // empty result as having no row selected.
        return dialog.exec() == QDialog::Accepted ? dialog.Selected() : std::nullopt;
    };
}

ChangesDialog::ChangesDialog(const std::vector<std::string>& lines, QWidget* owner) {
    setObjectName("ChangesDialog");
    AttachToOwner(*this, owner);
    setWindowTitle(Tr("CHANGES_TITLE"));
    // Each line ends in a newline, the last one too, and the joined text is kept so that Text
    // returns exactly what the view was given.
    for (const std::string& line : lines)
        text_ += QString::fromStdString(line) + "\n";
    auto* layout = new QVBoxLayout(this);
    auto* view = new QPlainTextEdit(text_, this);
    view->setReadOnly(true);
    // Without wrapping, each change stays on one row and long ones are reached by scrolling
    // sideways.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setMinimumSize(kListWidth, kListHeight);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString ChangesDialog::Text() const {
    return text_;
}

} // namespace qelvar
