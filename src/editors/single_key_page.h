// The single-key page: the key becomes another keyboard key, captured by pressing it (or
// picked from the key list), or a mouse button or wheel direction chosen from a list. Two
// check boxes act as the choice between keyboard and mouse.
#pragma once

#include "editors/composite_page.h"
#include "editors/key_capture.h"

namespace qelvar {

class SingleKeyPage final : public CompositePage {
    Q_OBJECT

public:
    SingleKeyPage(SkinnedControls& controls, QObject* parent);

    std::vector<int> ControlIds() const override;
    // A key assignment loads its key (a mouse key checks the mouse choice); any other
    // assignment leaves the key field empty with the keyboard choice checked.
    void Load(const KeyAssignment& assignment) override;
    // ASSIGN_KEY with the captured key (0 for none) or the chosen mouse function.
    KeyAssignment Result() const override;
    void ApplyLanguage(int languageIndex) override;

    KeyChoice Choice() const { return choice_; }
    KeyCode CapturedKey() const { return captured_; }
    // The user's own actions on the page; each emits keyChosen.
    void ChooseKeyboard();
    void ChooseMouse();
    // A key pressed (or picked from the list) becomes the captured key, with the keyboard
    // choice checked.
    void Capture(KeyCode key);
    // Clear: no key, keyboard choice (emits nothing).
    void Clear();
    // Whether the window system refused the keyboard grab: the hint then says that a few
    // system keys may not reach the page.
    void SetGrabRefused(bool refused);

signals:
    // The user chose a key or a mouse function (the dialog then prepares a key assignment).
    void keyChosen();

private:
    void ShowChoice();
    void ShowHint();

    KeyChoice choice_ = KeyChoice::Keyboard;
    KeyCode captured_ = kNoKey;
    bool grabRefused_ = false;
    int languageIndex_ = 0;
};

} // namespace qelvar
