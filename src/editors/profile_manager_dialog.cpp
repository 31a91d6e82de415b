/*
 * Shows the profile rows in a tree list and turns clicks into changes of the row model, which
 * holds the truth about order and the checked row. A change goes to rows_ first and the list is
 * then brought into line with it, mostly by refilling it. The enabled state of the Apply button
 * doubles as the record of unapplied changes, and OK reads it to decide whether to apply before
 * closing. List signals caused by the dialog's own updates are ignored through filling_.
 */
#include "editors/profile_manager_dialog.h"

#include "model/lighting.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"
#include "skin/png_button.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace qelvar {
namespace {

struct Column {
    const char* textKey;
    int width;
};
// The selected row in a deep accent, so that a checked box (accent-filled) stays visible in it.
constexpr const char* kListStyle =
    "QTreeView::item:selected { background: #5a3612; color: #e6e8eb; }";

// The order here is the column order of the list: the check box sits in column 0, and kNameColumn
// must follow if the name moves.
constexpr Column kColumns[] = {
    {"PROFILE_COLUMN_ACTIVE", 60}, {"PROFILE_COLUMN_NAME", 120}, {"PROFILE_COLUMN_PATH", 230}};
constexpr int kNameColumn = 1;

} // namespace

CQelvar_DlgProfile::CQelvar_DlgProfile(DialogServices& services, QWidget* parent)
    : CEditorDialog(131, ProfileLayout(), GetProgramPaths().profileSkinFile, services, parent) {
    setObjectName("ProfileManager");
}

CQelvar_DlgProfile::~CQelvar_DlgProfile() = default;

QTreeWidget* CQelvar_DlgProfile::List() const {
    return controls_->Get<QTreeWidget>(IDC_PROFILE_ROWS);
}

bool CQelvar_DlgProfile::OnInitDialog() {
    if (!CEditorDialog::OnInitDialog())
        return false;
    setWindowTitle(QString::fromStdString(GetText("PROFILE_MANAGER_CAPTION")));
    if (QTreeWidget* list = List()) {
        QStringList captions;
        for (const Column& c : kColumns)
            captions << QString::fromStdString(GetText(c.textKey));
        list->setHeaderLabels(captions);
    }
    // Counted only after the base dialog has opened, so a failed opening leaves IsOpen unchanged.
    // done takes it back.
    ++openCount_;
    rows_.Reset(GetActiveProfile());
    ShowRows(-1);
    SetApplyEnabled(false);
    return true;
}

void CQelvar_DlgProfile::WireControls() {
    if (QTreeWidget* list = List()) {
        list->setColumnCount(int(std::size(kColumns)));
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            list->setColumnWidth(c, kColumns[c].width);
        list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        list->header()->setStretchLastSection(true);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setAlternatingRowColors(true); // rows told apart, as grid lines would
        list->setAllColumnsShowFocus(true);
        list->setTextElideMode(Qt::ElideMiddle); // a long folder keeps its end in view
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setStyleSheet(kListStyle);
        // Filling the list sets check states and so fires this signal as well; OnItemChanged
        // relies on filling_ to tell those changes from a click.
        connect(list, &QTreeWidget::itemChanged, this, &CQelvar_DlgProfile::OnItemChanged);
    }
    OnClicked(IDC_PROFILE_ADD, [this] { Add(); });
    OnClicked(IDC_PROFILE_LOAD, [this] { Load(); });
    OnClicked(IDC_PROFILE_DELETE, [this] { Delete(); });
    OnClicked(IDC_PROFILE_APPLY, [this] { Apply(); });
    OnClicked(IDC_PROFILE_OK, [this] { accept(); });
    OnClicked(IDC_PROFILE_CANCEL, [this] { reject(); });
}

// Rebuilds the whole list from rows_, so list positions and model positions are the same number,
// which the other methods rely on. Every item pointer taken earlier is dead after the clear;
// callers pass a row number instead. A selectRow outside the rows, such as -1, leaves the
// selection unset here.
void CQelvar_DlgProfile::ShowRows(int selectRow) {
    QTreeWidget* list = List();
    if (!list)
        return;
    filling_ = true;
    list->clear();
    const auto& rows = rows_.Rows();
    for (int r = 0; r < rows_.Count(); ++r) {
        const ProfileRow& row = rows[size_t(r)];
        auto* item = new QTreeWidgetItem(list, {QString(), QString::fromStdString(row.name),
                                                QString::fromStdString(row.folder)});
        // Without the editable flag, the check box is the one part of a row the user can change in
        // place.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, r == rows_.CheckedRow() ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(2, QString::fromStdString(row.path));
    }
    if (selectRow >= 0 && selectRow < rows_.Count())
        list->setCurrentItem(list->topLevelItem(selectRow));
    // The names are shown whole ("Profile 2 on the keyboard" would lose the number that tells
    // the rows apart); the folder column takes what is left.
    list->resizeColumnToContents(kNameColumn);
    // The configured width is a minimum: names that need 90 pixels still get 120, names that need
    // 180 get 180.
    list->setColumnWidth(kNameColumn,
                         std::max(list->columnWidth(kNameColumn), kColumns[kNameColumn].width));
    filling_ = false;
}

// The model decides which row ends up checked, and the boxes are then redrawn from it. With row 0
// checked, ticking row 2 moves the model's check to 2 and the loop clears the box of row 0.
// Unticking the checked row leaves none checked.
void CQelvar_DlgProfile::OnItemChanged(QTreeWidgetItem* item, int column) {
    QTreeWidget* list = List();
    if (filling_ || column != 0 || !list)
        return;
    const int row = list->indexOfTopLevelItem(item);
    rows_.SetChecked(row, item->checkState(0) == Qt::Checked);
    // At most one row stays checked.
    filling_ = true;
    // Each setCheckState that changes a box emits itemChanged again, so filling_ must be set
    // around the loop or this handler would call itself.
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        list->topLevelItem(r)->setCheckState(0,
                                             r == rows_.CheckedRow() ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    SetApplyEnabled(true);
}

bool CQelvar_DlgProfile::ApplyEnabled() const {
    CPngButton* apply = controls_->Button(IDC_PROFILE_APPLY);
    return apply && apply->isEnabled();
}

void CQelvar_DlgProfile::SetApplyEnabled(bool enabled) {
    if (CPngButton* apply = controls_->Button(IDC_PROFILE_APPLY))
        apply->setEnabled(enabled);
}

void CQelvar_DlgProfile::ShowActiveProfile(int profile) {
    if (!IsOpen())
        return;
    // The row is looked up because removals shift positions. If the profile's row was removed, the
    // lookup gives -1, SetChecked ignores it and the earlier check stays.
    rows_.SetChecked(rows_.RowOfProfile(profile), true);
    QTreeWidget* list = List();
    // The selected position is worked out before ShowRows clears the list, and with no current
    // item it is -1.
    ShowRows(list ? list->indexOfTopLevelItem(list->currentItem()) : -1);
    SetApplyEnabled(false);
}

void CQelvar_DlgProfile::AddRow(const std::string& path) {
    rows_.AddFile(path);
    // AddFile appends, so the last row is the new one; it is selected but not checked.
    ShowRows(rows_.Count() - 1);
    SetApplyEnabled(true);
}

void CQelvar_DlgProfile::Add() {
    std::optional<std::string> path = services_.files->Choose(
        this, ProfileFileChoice(FileChooserMode::kSave, GetText("PROFILE_NEW")));
    if (!path)
        return;
    // A row for a file that was never made would only fail later, on Apply.
    if (CreateEmptyProfile(*path, kProfileFlagNormal, false) != 1) {
        Prompts().ShowMessage(FormatText(GetText("MAIN_PROMPT_EXPORT"), *path));
        return;
    }
    AddRow(*path);
}

void CQelvar_DlgProfile::Load() {
    if (std::optional<std::string> path =
            services_.files->Choose(this, ProfileFileChoice(FileChooserMode::kOpen)))
        AddRow(*path); // read and checked only when it is applied
}

void CQelvar_DlgProfile::Delete() {
    QTreeWidget* list = List();
    if (!list || !list->currentItem())
        return;
    // Remove returns the row to select next, or -1 once the list is empty, so repeated clicks
    // delete one row after another.
    const int next = rows_.Remove(list->indexOfTopLevelItem(list->currentItem()));
    ShowRows(next);
    SetApplyEnabled(true);
}

bool CQelvar_DlgProfile::Apply() {
    // On failure Apply stays enabled, which also makes a later OK try again.
    if (!ApplyProfileRows(rows_))
        return false; // the user has been told; the rows stay for another try
    View().RebuildProfileMenu();
    SetApplyEnabled(false);
    View().SetChangesPending(false);
    return true;
}

void CQelvar_DlgProfile::accept() {
    // With nothing to apply, OK just closes. A failed Apply keeps the dialog open with its rows.
    if (ApplyEnabled() && !Apply())
        return;
    CEditorDialog::accept();
}

void CQelvar_DlgProfile::done(int result) {
    // The check keeps the count from going negative if done runs without a completed opening.
    if (openCount_ > 0)
        --openCount_;
    CEditorDialog::done(result);
}

} // namespace qelvar
