// CQelvar_DlgUpdate: the firmware update dialog. The system does not flash firmware itself: the
// user backs the configuration up, chooses the update program, and Update puts the keyboard
// into its boot mode and starts that program. Before the boot request the keyboard's
// configuration is saved to a time-stamped backup in the user data folder.
#pragma once

#include "editors/editor_dialog.h"

#include <string>

class QLabel;

namespace qelvar {

// Control ids of the update dialog.
enum UpdateDialogControl : int {
    IDC_UPDATE_START = 1147,
    IDC_UPDATE_UNUSED_LIST = 1178,
    IDC_UPDATE_PATH = 1179,
    IDC_UPDATE_CANCEL = 1180,
    IDC_UPDATE_OPEN = 1181,
    IDC_UPDATE_BACKUP = 1182,
    IDC_UPDATE_BACKUP_NOTE = 1183,
};

class CQelvar_DlgUpdate : public CEditorDialog {
    Q_OBJECT

public:
    CQelvar_DlgUpdate(DialogServices& services, QWidget* parent);
    ~CQelvar_DlgUpdate() override;

    bool OnInitDialog() override;

    // The buttons. Open chooses the update program (cancelling empties the choice); Backup
    // saves the configuration image to a profile file; Update runs the update and is true
    // when the program was started (the dialog then closes); Cancel update empties the choice
    // and closes.
    void Open();
    void Backup();
    bool Update();
    void CancelUpdate();

    const std::string& SelectedProgram() const { return selected_; }
    // The automatic backup of the last Update, empty when none was made.
    const std::string& AutomaticBackup() const { return automaticBackup_; }

private:
    void WireControls() override;
    void Select(const std::string& program);
    void ShowBackupNote(const std::string& text);
    // Saves the keyboard's configuration before the boot request; false when the user would
    // rather not go on without one.
    bool MakeAutomaticBackup();

    std::string selected_;
    std::string automaticBackup_;
};

} // namespace qelvar
