// The in-place editors of the macro page's action list: a drop-down list of the assignable keys
// over a key cell, a drop-down list of press and release over a state cell, and a number-only
// field over a pause cell. They change nothing themselves: a committed edit is handed on with
// the row, the column and what was chosen or typed, and the page applies it to its rows.
#pragma once

#include "editors/action_list.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace qelvar {

class ActionCellEditors final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // `rows` are the rows the list shows, row for row.
    ActionCellEditors(const ActionList& rows, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Commits and closes the open editor, if any.
    void CommitOpenEditor();
    bool Editing() const { return open_ && open_->isVisible(); }

    // The texts of a press and a release in the state column.
    static QString StateText(uint16_t state);

signals:
    // A key or state entry was chosen (`entry`), or a pause was typed (`text`).
    void keyChosen(int row, int assignableIndex) const;
    void stateChosen(int row, int state) const;
    void pauseTyped(int row, const QString& text) const;

private:
    void Finish(QWidget* editor);

    const ActionList& rows_;
    mutable QPointer<QWidget> open_;
};

// The number of keys the key column offers (the assignable keys 0..105).
inline constexpr int kAssignableKeyChoices = 106;

} // namespace qelvar
