// The main window as the combined assignment dialog sees it: the process's profile image with
// its lock and prompts, the profile the key buttons show, where the key buttons are, and the
// key buttons redrawn once an assignment is stored.
#pragma once

#include "editors/composite_host.h"

namespace qelvar {

class CQelvarDlg;

class KeyDialogHost final : public CompositeHost {
public:
    explicit KeyDialogHost(CQelvarDlg& window) : window_(window) {}

    ProfileImage& Image() override;
    std::recursive_mutex& ConfigLock() override;
    UserPrompts& Prompts() override;
    int ActiveProfile() const override;
    // The main window always shows the first label set of the G keys.
    bool SecondLabelSet() const override { return false; }
    QRect KeyButtonRect(int buttonId) const override;
    QRect ScreenArea() const override;
    void AssignmentsStored() override;
    void ShowHelp() override;
    size_t MacroCapacity() const override;
    void MacroReferencesFound() override;

private:
    CQelvarDlg& window_;
};

} // namespace qelvar
