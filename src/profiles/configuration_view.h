// What the configuration operations need of the main window, as the core sees it: the
// pending-changes flag (the Apply button), redrawing the key buttons, and the state of the
// dialogs that can refuse a profile switch. The GUI implements it; without one, a headless
// view keeps the pending-changes flag and does nothing else.
#pragma once

namespace qelvar {

class ConfigurationView {
public:
    virtual ~ConfigurationView() = default;
    // The pending-changes flag: set while edits wait for Apply.
    virtual bool ChangesPending() const = 0;
    virtual void SetChangesPending(bool pending) = 0;
    // The key buttons show the assignments of the active profile again.
    virtual void ShowKeyAssignments() {}
    // A dialog that edits keys is open, so the profile must not change under it.
    virtual bool AssignmentDialogOpen() const { return false; }
    // The profile manager is open with changes of its own.
    virtual bool ProfileManagerChangesPending() const { return false; }
    // The profile manager (when open) shows profile n as active and has no changes.
    virtual void ProfileManagerActiveChanged(int /*n*/) {}
    // Runs the main window's Apply (busy picture and all).
    virtual void RunApply() = 0;
    virtual void RebuildProfileMenu() {}
};

ConfigurationView& View();
void SetConfigurationView(ConfigurationView* view); // null restores the headless view

} // namespace qelvar
