// The main window's dialogs: the profile manager and the firmware update dialog, which it owns,
// runs modally when asked, and closes when the keyboard goes away or the program ends.
#include "app/main_window.h"

#include "device/device_state.h"
#include "editors/profile_manager_dialog.h"
#include "editors/update_dialog.h"

namespace qelvar {

void CQelvarDlg::CreateDialogs() {
    fileChooser_ = std::make_unique<QtFileChooser>();
    programStarter_ = std::make_unique<DetachedProgramStarter>();
    services_.image = &TheProfileImage();
    services_.configurationLock = &ConfigurationLock();
    services_.files = fileChooser_.get();
    services_.programs = programStarter_.get();
    services_.showHelp = [this] { ShowHelp(); };
    profileDlg_ = std::make_unique<CQelvar_DlgProfile>(services_, this);
    updateDlg_ = std::make_unique<CQelvar_DlgUpdate>(services_, this);

    connect(this, &CQelvarDlg::profileManagerRequested, this, &CQelvarDlg::RunProfileManager);
    connect(this, &CQelvarDlg::firmwareUpdateRequested, this, &CQelvarDlg::RunFirmwareUpdate);
    // The profile manager edits the keyboard's profiles: it closes when the keyboard goes.
    connect(this, &CQelvarDlg::editorsCloseRequested, this, [this] {
        if (profileDlg_->isVisible())
            profileDlg_->reject();
    });
    connect(this, &CQelvarDlg::shutdownRequested, this, [this](bool*) {
        for (CBaseDialog* dialog : {static_cast<CBaseDialog*>(profileDlg_.get()),
                                    static_cast<CBaseDialog*>(updateDlg_.get())})
            if (dialog->isVisible())
                dialog->reject();
    });
}

void CQelvarDlg::RunProfileManager() {
    if (profileDlg_->isVisible())
        return;
    const int before = Device().cachedActiveProfile.load();
    profileDlg_->exec();
    // Apply may have made another profile the active one: the window follows, as after a
    // profile button.
    const int active = Device().cachedActiveProfile.load();
    if (active != before && active >= 0 && active <= 2) {
        MarkActiveProfile(active);
        panel_->ShowProfile(active);
    }
    ShowKeyAssignments();
}

void CQelvarDlg::RunFirmwareUpdate() {
    if (!updateDlg_->isVisible())
        updateDlg_->exec();
}

bool CQelvarDlg::ProfileManagerChangesPending() const {
    return profileDlg_->IsOpen() && profileDlg_->ApplyEnabled();
}

void CQelvarDlg::ProfileManagerActiveChanged(int n) {
    profileDlg_->ShowActiveProfile(n);
}

} // namespace qelvar
