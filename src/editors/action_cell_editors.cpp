/*
 * Supplies the in-place editors of the action table: a drop-down list for the key and state
 * columns, a digits-only field for the pause. Editors are filled from the ActionList rather than
 * from the item model, and a finished edit leaves as a signal with the row and the choice, so the
 * model passed to setModelData is not written here. open_ tracks the latest editor, which lets
 * CommitOpenEditor finish an edit from outside.
 */
#include "editors/action_cell_editors.h"

#include "model/key_conversions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qelvar {
namespace {

constexpr int kKeyListRows = 20;
constexpr int kStateListRows = 6;
constexpr int kPauseDigits = 9;

ActionColumn ColumnOf(const QModelIndex& index) {
    return ActionColumn(index.column());
}

} // namespace

ActionCellEditors::ActionCellEditors(const ActionList& rows, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows) {
    // However an edit ends, its editor is no longer the open one.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
        // The comparison keeps the closing of an earlier editor from clearing the record of a
        // newer one.
        if (open_ == editor)
            open_.clear();
    });
}

QString ActionCellEditors::StateText(uint16_t state) {
    return state == kActionRelease ? QStringLiteral("  \u2191") : QStringLiteral("\u2193");
}

QWidget* ActionCellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    QWidget* editor = nullptr;
    switch (ColumnOf(index)) {
    case ActionColumn::Key: {
        auto* keys = new QComboBox(parent);
        // Entries are added in index order, so a list position is the assignable key index that
        // setEditorData selects and keyChosen reports.
        for (int i = 0; i < kAssignableKeyChoices; ++i)
            keys->addItem(QString::fromStdString(AssignableKeyName(uint16_t(i))));
        keys->setMaxVisibleItems(kKeyListRows);
        editor = keys;
        break;
    }
    case ActionColumn::State: {
        auto* states = new QComboBox(parent);
        // Press must stay entry 0 and release entry 1: setEditorData selects by these positions
        // and stateChosen passes them on.
        states->addItem(StateText(kActionPress));
        states->addItem(StateText(kActionRelease));
        states->setMaxVisibleItems(kStateListRows);
        editor = states;
        break;
    }
    case ActionColumn::Pause: {
        auto* pause = new QLineEdit(parent);
        // Nine digits at most keep the number within a 32-bit int (999999999); the pattern also
        // accepts an empty field.
        pause->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kPauseDigits)), pause));
        editor = pause;
        break;
    }
    }
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // A list of its own height (the skin's style would show every entry at once).
        list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        // A choice commits at once.
        connect(list, &QComboBox::activated, this,
                [this, list] { const_cast<ActionCellEditors*>(this)->Finish(list); });
    }
    open_ = editor;
    return editor;
}

void ActionCellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A row outside the list leaves the editor as it was created.
    if (index.row() < 0 || size_t(index.row()) >= rows_.Size())
        return;
    const MacroAction& action = rows_.Rows()[size_t(index.row())];
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        if (ColumnOf(index) == ActionColumn::Key) {
            const int entry = AssignableIndexOf(action.keyCode);
            // A key code without an entry in the list selects nothing (-1), and setModelData then
            // emits no choice, so closing the untouched editor keeps the key.
            list->setCurrentIndex(entry < kAssignableKeyChoices ? entry : -1);
        } else {
            list->setCurrentIndex(action.state == kActionRelease ? 1 : 0);
        }
    } else if (auto* pause = qobject_cast<QLineEdit*>(editor)) {
        pause->setText(QString::number(action.delay));
        // With the old number selected, the first digit typed replaces it.
        pause->selectAll();
    }
}

void ActionCellEditors::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    const int row = index.row();
    switch (ColumnOf(index)) {
    case ActionColumn::Key:
        if (auto* list = qobject_cast<QComboBox*>(editor); list && list->currentIndex() >= 0)
            emit keyChosen(row, list->currentIndex());
        break;
    case ActionColumn::State:
        if (auto* list = qobject_cast<QComboBox*>(editor); list && list->currentIndex() >= 0)
            emit stateChosen(row, list->currentIndex());
        break;
    case ActionColumn::Pause:
        // The text goes out as typed, possibly empty; turning it into a delay is left to the
        // receiver.
        if (auto* pause = qobject_cast<QLineEdit*>(editor))
            emit pauseTyped(row, pause->text());
        break;
    }
}

void ActionCellEditors::Finish(QWidget* editor) {
    // Committing has to come before closing, because the view reads the value out of the editor
    // that closeEditor makes it discard.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ActionCellEditors::CommitOpenEditor() {
    QWidget* editor = open_.data();
    // Forgotten before Finish runs, so that a nested call during the commit finds no open editor
    // and cannot commit twice.
    open_.clear();
    if (editor && editor->isVisible())
        Finish(editor);
}

} // namespace qelvar
