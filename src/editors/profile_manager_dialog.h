// CQelvar_DlgProfile: the profile manager. A skinned modal dialog with the list of profiles
// (the keyboard's three, then the profile files added or loaded), one of which may be checked,
// and the buttons to add a new empty profile file, load one, remove a row and apply: the
// checked keyboard profile becomes the active one, a checked profile file is written to the
// keyboard.
#pragma once

#include "editors/editor_dialog.h"
#include "editors/profile_manager_rows.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qelvar {

// Control ids of the profile manager.
enum ProfileManagerControl : int {
    IDC_PROFILE_OK = 1,
    IDC_PROFILE_CANCEL = 2,
    IDC_PROFILE_ROWS = 1007,
    IDC_PROFILE_LOAD = 1008,
    IDC_PROFILE_ADD = 1010,
    IDC_PROFILE_DELETE = 1011,
    IDC_PROFILE_APPLY = 1012,
};

class CQelvar_DlgProfile : public CEditorDialog {
    Q_OBJECT

public:
    CQelvar_DlgProfile(DialogServices& services, QWidget* parent);
    ~CQelvar_DlgProfile() override;

    // Each opening: the skin, the controls (made once), the three rows with the active
    // profile checked, Apply disabled.
    bool OnInitDialog() override;

    bool IsOpen() const { return openCount_ > 0; }
    bool ApplyEnabled() const;
    // The keyboard's active profile changed while the dialog is open: its row is checked and
    // Apply disabled.
    void ShowActiveProfile(int profile);

    // The buttons.
    void Add();
    void Load();
    void Delete();
    bool Apply();

    // For tests: the parts of the dialog.
    QTreeWidget* List() const;
    const ProfileRows& Rows() const { return rows_; }

    void accept() override; // OK: Apply, then close
    void done(int result) override;

private:
    void WireControls() override;
    void ShowRows(int selectRow);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void SetApplyEnabled(bool enabled);
    void AddRow(const std::string& path);

    ProfileRows rows_;
    int openCount_ = 0;
    bool filling_ = false; // the list is being filled: check changes are not the user's
};

} // namespace qelvar
