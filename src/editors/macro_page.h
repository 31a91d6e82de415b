// The macro page: the list of macros (the dialog's own copies of the profile's macros, which
// the page's editing works on) and the macro the key will play, with its repeat count.
#pragma once

#include "editors/composite_page.h"
#include "model/macro_record.h"

#include <vector>

namespace qelvar {

class MacroPage final : public CompositePage {
    Q_OBJECT

public:
    MacroPage(SkinnedControls& controls, QObject* parent);

    std::vector<int> ControlIds() const override;
    // The macro a macro assignment plays is selected; otherwise (or when it no longer exists)
    // the first macro.
    void Load(const KeyAssignment& assignment) override;
    // ASSIGN_MACRO with the selected macro's id and the repeat count in aux; ASSIGN_DEFAULT
    // when there is no macro to play.
    KeyAssignment Result() const override;
    void ApplyLanguage(int languageIndex) override;

    // The page's copies of the macros, in list order; SetMacros replaces them (as the dialog
    // opens) and selects nothing.
    void SetMacros(std::vector<MacroRecord> macros);
    const std::vector<MacroRecord>& Macros() const { return macros_; }
    // The selected macro's position, -1 for none.
    int Selected() const;
    void Select(int position);
    // The repeat count field, 1..255.
    int Cycles() const;

private:
    // The selected macro's repeat count and actions.
    void ShowSelected();
    void ShowActions();
    void KeepCyclesInRange();

    std::vector<MacroRecord> macros_;
    int languageIndex_ = 0;
};

} // namespace qelvar
