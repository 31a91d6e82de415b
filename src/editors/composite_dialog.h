// Qelvar_DlgComposite: the dialog in which the user decides what one key does. It opens
// modally beside the key button that was clicked (or, from the macro button, in the middle of
// the screen in macro-edit mode for G9) and offers four pages: another key or a mouse function,
// a macro, a media function, a keyboard function. Clear returns the key to its factory
// function. Apply and OK store the choice in the active profile's key table of the profile
// image; the keyboard receives it at the main window's Apply. Nothing reaches the image before
// Apply or OK, and Cancel leaves everything as it was.
#pragma once

#include "editors/composite_host.h"
#include "editors/key_capture.h"
#include "model/key_assignment.h"
#include "skin/base_dialog.h"

#include <array>
#include <memory>
#include <string>

namespace qelvar {

class ChoiceListPage;
class CompositePage;
class KeyboardCapture;
class MacroPage;
class SingleKeyPage;
class SkinnedControls;

class Qelvar_DlgComposite final : public CBaseDialog {
    Q_OBJECT

public:
    // The skin is the program's ("Skins/Composite.ini" beside it) unless one is given.
    explicit Qelvar_DlgComposite(CompositeHost& host, QWidget* parent = nullptr,
                                 std::string skinFile = {}, std::string skinFolder = {});
    ~Qelvar_DlgComposite() override;

    // Runs the dialog modally for a key button or G key; the G9 button opens it in macro-edit
    // mode. Other ids are ignored (Rejected).
    int OpenForKey(int buttonId);
    // Chooses the key the next showing edits; false, changing nothing, for ids that are not a
    // key. OpenForKey starts with it; tests show the dialog themselves.
    bool SetTarget(int buttonId);
    // Cancels the dialog while it is open (the keyboard went away, the program ends).
    void CloseIfOpen();
    // Above 0 exactly while the dialog is open.
    int OpenCount() const { return openCount_; }

    // Runs before each showing: the skin, the key's assignment, the first page, the place on
    // the screen and the texts. False when a skin picture cannot be read: the user is told
    // which, and the dialog does not open.
    bool OnInitDialog() override;
    // Every caption, hint and list text in the language of `languageIndex`.
    void ApplyLanguage(int languageIndex);
    // Stores the edited macros and the choice as the key's assignment, as the Apply button
    // does. False, storing nothing and telling the user, when the macros cannot be stored.
    bool Apply();

    // The type being prepared: 2, 4, 7 or 8 for the four pages, 0 after Clear, and while the
    // user has chosen nothing the key's own type.
    uint16_t AssignmentPage() const { return page_; }
    bool Modified() const { return modified_; }
    bool MacroEditMode() const { return macroEditMode_; }
    int TargetSlot() const { return slot_; }
    int TargetButton() const { return button_; }
    // The parts, once the dialog has been shown (null before).
    SkinnedControls* Controls() const { return controls_.get(); }
    SingleKeyPage* KeyPage() const { return keyPage_; }
    MacroPage* Macros() const { return macroPage_; }
    KeyboardCapture* Capture() const { return capture_; }

    void accept() override; // OK
    void reject() override; // Cancel
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool Build();
    bool ReportMissingPicture(const std::string& file);
    void ConnectControls();
    std::array<CompositePage*, 4> Pages() const;
    CompositePage* PageFor(uint16_t page) const;
    void ShowPage();
    void SwitchPage(uint16_t page);
    void Clear();
    void PickKey();
    void CaptureKey(const KeyEventData& event);
    void OnKeyChosen();
    void SetModified(bool modified);
    // The buttons' looks for this opening, and what macro-edit mode disables.
    void ShowMode();
    void Place();
    void CloseSteps();

    CompositeHost& host_;
    std::unique_ptr<SkinnedControls> controls_;
    SingleKeyPage* keyPage_ = nullptr;
    MacroPage* macroPage_ = nullptr;
    ChoiceListPage* mediaPage_ = nullptr;
    ChoiceListPage* functionPage_ = nullptr;
    KeyboardCapture* capture_ = nullptr;

    int button_ = 0;
    int slot_ = -1;
    bool macroEditMode_ = false;
    uint16_t page_ = ASSIGN_DEFAULT;
    KeyAssignment loaded_;
    int profile_ = 0;
    bool modified_ = false;
    int openCount_ = 0;
    int languageIndex_ = 0;
};

} // namespace qelvar
