/*
 * Lets the user choose one keyboard key or one mouse function and turns that choice into a key
 * assignment. The state is choice_ and captured_; ShowChoice redraws the controls from them, while
 * the chosen mouse function lives only in the list's current index. Load and Clear change the
 * state and redraw without a signal, whereas ChooseKeyboard, ChooseMouse and Capture also emit
 * keyChosen. Result reads the state back. Control lookups are checked for null, so the page still
 * works when the skin lacks one of them.
 */
#include "editors/single_key_page.h"

#include "editors/assignment_rules.h"
#include "editors/composite_ids.h"
#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "skin/skinned_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace qelvar {

SingleKeyPage::SingleKeyPage(SkinnedControls& controls, QObject* parent)
    : CompositePage(controls, parent) {
    auto* field = controls_.Get<QLineEdit>(IDC_KEY_FIELD);
    if (field) {
        // The field only displays: it takes neither typing nor focus, and its text comes from
        // captured_ through ShowChoice.
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        StyleDialogField(field, kKeyFieldPoints);
    }
    StyleDialogField(controls_.Widget(IDC_MOUSE_LIST), kListPoints);
    for (int id : {IDC_SINGLE_HINT, IDC_CHOICE_KEYBOARD_LABEL, IDC_CHOICE_MOUSE_LABEL})
        StyleDialogLabel(controls_.Widget(id), kLabelPoints);
    // The check boxes have no caption of their own; their labels are separate.
    for (int id : {IDC_CHOICE_KEYBOARD, IDC_CHOICE_MOUSE})
        if (auto* box = controls_.Get<QCheckBox>(id))
            box->setText(QString());
    // clicked comes from user action and not from setChecked, so the redraw in ShowChoice cannot
    // call back into these handlers.
    if (auto* box = controls_.Get<QCheckBox>(IDC_CHOICE_KEYBOARD))
        connect(box, &QCheckBox::clicked, this, &SingleKeyPage::ChooseKeyboard);
    if (auto* box = controls_.Get<QCheckBox>(IDC_CHOICE_MOUSE))
        connect(box, &QCheckBox::clicked, this, &SingleKeyPage::ChooseMouse);
    if (auto* list = controls_.Get<QComboBox>(IDC_MOUSE_LIST)) {
        // Adds empty items in the order of kMouseChoices, so a list index is also an index into
        // that array. ApplyLanguage fills in the texts later.
        for (size_t i = 0; i < std::size(kMouseChoices); ++i)
            list->addItem(QString());
        list->setCurrentIndex(0);
        // activated is emitted for the user's pick but not for setCurrentIndex, so Load does not
        // report an edit.
        connect(list, &QComboBox::activated, this, &CompositePage::edited);
    }
}

std::vector<int> SingleKeyPage::ControlIds() const {
    return {IDC_KEY_FIELD,       IDC_CHOICE_KEYBOARD_LABEL, IDC_CHOICE_MOUSE_LABEL,
            IDC_CHOICE_KEYBOARD, IDC_CHOICE_MOUSE,          IDC_MOUSE_LIST,
            IDC_SINGLE_HINT};
}

// A key assignment whose value is found among the mouse choices selects that list entry. In all
// other cases the list goes back to its first entry, so no earlier selection is left behind.
void SingleKeyPage::Load(const KeyAssignment& a) {
    captured_ = a.type == ASSIGN_KEY ? KeyCode(a.value) : kNoKey;
    const int mouse = a.type == ASSIGN_KEY ? MouseChoiceIndex(captured_) : -1;
    if (auto* list = controls_.Get<QComboBox>(IDC_MOUSE_LIST))
        list->setCurrentIndex(mouse >= 0 ? mouse : 0);
    choice_ = mouse >= 0 ? KeyChoice::Mouse : KeyChoice::Keyboard;
    if (mouse >= 0)
        captured_ = kNoKey; // a mouse function is not a key of the key field
    ShowChoice();
}

KeyAssignment SingleKeyPage::Result() const {
    KeyAssignment a;
    a.type = ASSIGN_KEY;
    if (choice_ == KeyChoice::Keyboard) {
        a.value = captured_;
    } else {
        const auto* list = controls_.Get<QComboBox>(IDC_MOUSE_LIST);
        const int index = list ? list->currentIndex() : 0;
        // An empty selection (-1) or an index beyond the array falls back to the first mouse
        // choice, so the array is never read out of range.
        a.value =
            kMouseChoices[index >= 0 && size_t(index) < std::size(kMouseChoices) ? size_t(index)
                                                                                 : 0]
                .code;
    }
    return a;
}

// The index is stored first because ShowHint and ShowChoice read languageIndex_.
void SingleKeyPage::ApplyLanguage(int index) {
    languageIndex_ = index;
    SetLabel(IDC_CHOICE_KEYBOARD_LABEL, "IDS_MACRO_KB_KEY", index);
    SetLabel(IDC_CHOICE_MOUSE_LABEL, "IDS_MACRO_MOU_KEY", index);
    ShowHint();
    if (auto* list = controls_.Get<QComboBox>(IDC_MOUSE_LIST))
        for (size_t i = 0; i < std::size(kMouseChoices); ++i)
            list->setItemText(int(i),
                              QString::fromStdString(GetText(kMouseChoices[i].textKey, index)));
    ShowChoice(); // the key's name in the new language
}

// A click on the box that is already checked would uncheck it; ShowChoice sets both boxes from
// choice_ again, so exactly one stays checked.
void SingleKeyPage::ChooseKeyboard() {
    choice_ = KeyChoice::Keyboard;
    ShowChoice();
    emit keyChosen();
}

// captured_ is kept, so going back to the keyboard choice brings the same key back.
void SingleKeyPage::ChooseMouse() {
    choice_ = KeyChoice::Mouse;
    ShowChoice();
    emit keyChosen();
}

// The state and the controls are up to date before keyChosen goes out, so a receiver can call
// Result at once.
void SingleKeyPage::Capture(KeyCode key) {
    captured_ = key;
    choice_ = KeyChoice::Keyboard;
    ShowChoice();
    emit keyChosen();
}

void SingleKeyPage::Clear() {
    captured_ = kNoKey;
    choice_ = KeyChoice::Keyboard;
    ShowChoice();
}

void SingleKeyPage::SetGrabRefused(bool refused) {
    grabRefused_ = refused;
    ShowHint();
}

// Builds the whole text anew each time, so the addition about the refused grab disappears once
// grabRefused_ is false and never appears twice.
void SingleKeyPage::ShowHint() {
    if (auto* hint = controls_.Get<QLabel>(IDC_SINGLE_HINT)) {
        std::string text = GetText("SINGLE_STATIC", languageIndex_);
        if (grabRefused_)
            text += " " + GetText("SINGLE_STATIC_NO_GRAB", languageIndex_);
        hint->setText(QString::fromStdString(text));
    }
}

// The field and the list are enabled in opposition. With the mouse choice the field is disabled
// but still shows a captured key, if there is one.
void SingleKeyPage::ShowChoice() {
    const bool keyboard = choice_ == KeyChoice::Keyboard;
    if (auto* field = controls_.Get<QLineEdit>(IDC_KEY_FIELD)) {
        field->setEnabled(keyboard);
        field->setText(captured_ != kNoKey
                           ? QString::fromStdString(KeyName(captured_, languageIndex_))
                           : QString());
    }
    if (QWidget* list = controls_.Widget(IDC_MOUSE_LIST))
        list->setEnabled(!keyboard);
    if (auto* box = controls_.Get<QCheckBox>(IDC_CHOICE_KEYBOARD)) {
        // Keeps the box silent while it merely follows choice_, so the redraw does not look like a
        // change to listeners.
        QSignalBlocker quiet(box);
        box->setChecked(keyboard);
    }
    if (auto* box = controls_.Get<QCheckBox>(IDC_CHOICE_MOUSE)) {
        QSignalBlocker quiet(box);
        box->setChecked(!keyboard);
    }
}

} // namespace qelvar
