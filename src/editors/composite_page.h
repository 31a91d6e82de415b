// One page of the combined assignment dialog: its controls (placed by the dialog's layout
// table and shown only with the page), the choice it offers loaded from the key's assignment,
// and the choice read back as the page's part of the assignment.
#pragma once

#include "model/key_assignment.h"

#include <QObject>

#include <string>
#include <vector>

class QWidget;

namespace qelvar {

class SkinnedControls;

class CompositePage : public QObject {
    Q_OBJECT

public:
    CompositePage(SkinnedControls& controls, QObject* parent);

    // The controls shown with this page and hidden with the others.
    virtual std::vector<int> ControlIds() const = 0;
    // Shows the choice of the key's assignment as the dialog opens (or the page's first
    // entries when the key does something else).
    virtual void Load(const KeyAssignment& assignment) = 0;
    // The page's choice: type and value (for a macro, its repeat count in aux).
    virtual KeyAssignment Result() const = 0;
    // Captions, hints and list texts in the language of `languageIndex`.
    virtual void ApplyLanguage(int languageIndex) = 0;

    void SetShown(bool shown);

signals:
    // The user changed the page's choice.
    void edited();

protected:
    // Sets a label's text to the language text of `key`.
    void SetLabel(int id, const std::string& key, int languageIndex) const;

    SkinnedControls& controls_;
};

// Labels of the dialog: drawn in light grey over the pictures, in the skin's caption face.
void StyleDialogLabel(QWidget* label, double pointSize);
// The caption face at `pointSize` for a list or edit field.
void StyleDialogField(QWidget* field, double pointSize);
inline constexpr double kLabelPoints = 10.8;
inline constexpr double kListPoints = 12;
inline constexpr double kKeyFieldPoints = 14;
inline constexpr double kActionListPoints = 8;

} // namespace qelvar
