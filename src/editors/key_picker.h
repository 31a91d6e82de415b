// The key list of the single-key page: every key a key assignment can make the keyboard send,
// searchable by name, for keys the user's own keyboard lacks (a number pad, the keys of
// another layout) or cannot deliver to the dialog.
#pragma once

#include "model/key_tables.h"

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace qelvar {

struct PickableKey {
    KeyCode code;
    std::string name;
};

// The assignable keys in their list order, then the international keys the keyboard can send
// as well, with their names in the language of `languageIndex`.
std::vector<PickableKey> PickableKeys(int languageIndex);

class KeyPickerDialog final : public QDialog {
    Q_OBJECT

public:
    KeyPickerDialog(int languageIndex, QWidget* parent);

    // Shows only the keys whose name contains `text` (case-insensitive) and selects the
    // first of them.
    void SetFilter(const QString& text);
    // The selected key; 0 when none is selected.
    KeyCode Selected() const;
    QLineEdit* Search() const { return search_; }
    QListWidget* List() const { return list_; }

private:
    QLineEdit* search_;
    QListWidget* list_;
};

// Runs the list modally; the key chosen, or 0 when the user cancelled.
KeyCode RunKeyPicker(QWidget* parent);

} // namespace qelvar
