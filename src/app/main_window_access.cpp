// The main window without a mouse and for assistive technology: which controls take the
// focus and in which order Tab visits them, Enter on a focused button, and the accessible
// name and description of every control, from the language file.
#include "app/main_window.h"

#include "app/lighting_panel_rules.h"
#include "editors/assignment_rules.h"
#include "model/key_conversions.h"
#include "model/key_description.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "skin/clickable_picture.h"
#include "skin/focus_order.h"

#include <QKeyEvent>

namespace qelvar {
namespace {

// The parts of the window, in the order Tab visits them.
enum FocusGroup : int {
    kTitleBar,
    kKeyboardPlate,
    kBottomBar,
    kLightingPanel,
    kWindowButtons,
};

constexpr int kTitleBarButtons[] = {IDC_LINK,         IDC_PROFILE1,     IDC_PROFILE1 + 1,
                                    IDC_PROFILE1 + 2, IDC_PROFILE_LIST, IDC_MENU,
                                    IDC_HELP,         IDC_MINIMIZE,     IDC_CLOSE};
constexpr int kBottomBarButtons[] = {IDC_MACRO, IDC_DEFAULT, IDC_SITE, IDC_SOCIAL1, IDC_SOCIAL2};
constexpr int kWindowButtonIds[] = {IDC_APPLY, IDC_OK, IDC_CANCEL};
constexpr int kFlipButtons[] = {IDC_FLIP1, IDC_FLIP2};
// The lighting panel's pictures that act when clicked.
constexpr int kClickablePictures[] = {IDC_LIGHT_VIEW,     IDC_DIRECTION_A,    IDC_DIRECTION_B,
                                      IDC_H_MULTI,        IDC_F_MULTI,        IDC_PRESET_RED,
                                      IDC_PRESET_RED + 1, IDC_PRESET_RED + 2, IDC_PRESET_RED + 3,
                                      IDC_TOOL_PAINT,     IDC_TOOL_BASE};

// The accessible name and description of a control, by language key; a name from section
// LIGHT where `lightName` is set.
struct AccessTexts {
    int id;
    const char* name;
    const char* description;
    bool lightName = false;
};

const AccessTexts kAccessTexts[] = {
    {IDC_LINK, "ACC_LINK", "ACC_LINK_DESC"},
    {IDC_PROFILE1, "PROFILE_1", "ACC_PROFILE_DESC"},
    {IDC_PROFILE1 + 1, "PROFILE_2", "ACC_PROFILE_DESC"},
    {IDC_PROFILE1 + 2, "PROFILE_3", "ACC_PROFILE_DESC"},
    {IDC_PROFILE_LIST, "ACC_PROFILE_LIST", "ACC_PROFILE_LIST_DESC"},
    {IDC_MENU, "MAIN_MENU_PROMPT", "ACC_MENU_DESC"},
    {IDC_HELP, "MAIN_HELP_PROMPT", "ACC_HELP_DESC"},
    {IDC_MINIMIZE, "MAIN_MINIMIZE_PROMPT", "ACC_MINIMIZE_DESC"},
    {IDC_CLOSE, "MAIN_CLOSE_PROMPT", "ACC_CLOSE_DESC"},
    {IDC_FLIP1, "FLIP_EDIT", "FLIP_EDIT_TIP"},
    {IDC_FLIP2, "FLIP_LOCK", "FLIP_LOCK_TIP"},
    {IDC_MACRO, "PROFILE_MACRO", "ACC_MACRO_DESC"},
    {IDC_DEFAULT, "PROFILE_DEFAULT", "ACC_DEFAULT_DESC"},
    {IDC_SITE, "ACC_SITE", "ACC_WEB_DESC"},
    {IDC_SOCIAL1, "ACC_SOCIAL1", "ACC_WEB_DESC"},
    {IDC_SOCIAL2, "ACC_SOCIAL2", "ACC_WEB_DESC"},
    {IDC_APPLY, "PROFILE_APPLY", "ACC_APPLY_DESC"},
    {IDC_OK, "PROFILE_OK", "ACC_OK_DESC"},
    {IDC_CANCEL, "PROFILE_CANCLE", "ACC_CANCEL_DESC"},
    {IDC_LIGHT_VIEW, "Deng", "ACC_LIGHT_VIEW_DESC", true},
    {IDC_MODE_LIST, "ACC_MODE_LIST", "ACC_MODE_LIST_DESC"},
    {IDC_BRIGHTNESS, "Light", "ACC_SLIDER_DESC", true},
    {IDC_SPEED, "Speed", "ACC_SLIDER_DESC", true},
    {IDC_DIRECTION_A, "ACC_DIRECTION_A", "ACC_DIRECTION_DESC"},
    {IDC_DIRECTION_B, "ACC_DIRECTION_B", "ACC_DIRECTION_DESC"},
    {IDC_H_COLOUR, "Color", "ACC_COLOUR_DESC", true},
    {IDC_F_COLOUR, "Color", "ACC_COLOUR_DESC", true},
    {IDC_H_MULTI, "DC", "ACC_MULTI_DESC", true},
    {IDC_F_MULTI, "DC", "ACC_MULTI_DESC", true},
    {IDC_PRESET_RED, "ACC_PRESET_RED", "ACC_PRESET_DESC"},
    {IDC_PRESET_RED + 1, "ACC_PRESET_YELLOW", "ACC_PRESET_DESC"},
    {IDC_PRESET_RED + 2, "ACC_PRESET_GREEN", "ACC_PRESET_DESC"},
    {IDC_PRESET_RED + 3, "ACC_PRESET_BLUE", "ACC_PRESET_DESC"},
    {IDC_USER_MODES, "ACC_USER_MODES", "ACC_USER_MODES_DESC"},
    {IDC_PAINT_COLOUR, "Color", "ACC_PAINT_COLOUR_DESC", true},
    {IDC_BASE_COLOUR, "JColor", "ACC_BASE_COLOUR_DESC", true},
    {IDC_TOOL_PAINT, "ACC_TOOL_PAINT", "ACC_TOOL_DESC"},
    {IDC_TOOL_BASE, "ACC_TOOL_BASE", "ACC_TOOL_DESC"},
    {IDC_COLOUR_R, "ACC_RED", "ACC_RGB_DESC"},
    {IDC_COLOUR_R + 1, "ACC_GREEN", "ACC_RGB_DESC"},
    {IDC_COLOUR_R + 2, "ACC_BLUE", "ACC_RGB_DESC"},
    {kReportRateButtons[0], "ACC_REPORT1", "ACC_REPORT_DESC"},
    {kReportRateButtons[1], "ACC_REPORT2", "ACC_REPORT_DESC"},
    {kReportRateButtons[2], "ACC_REPORT3", "ACC_REPORT_DESC"},
    {kReportRateButtons[3], "ACC_REPORT4", "ACC_REPORT_DESC"},
};

} // namespace

void CQelvarDlg::SetUpKeyboardAccess() {
    // The window itself holds the focus until the user moves it: nothing is focused that the
    // user did not choose. Tab does not stop at the window itself.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);

    std::vector<FocusPlace> places;
    auto take = [&](QWidget* w, int group) {
        if (!w)
            return;
        if (w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::TabFocus); // the keyboard's, not a click's
        places.push_back(
            {int(places.size()), QRect(w->mapTo(this, QPoint(0, 0)), w->size()), group});
    };
    std::vector<QWidget*> widgets;
    auto add = [&](int id, int group) {
        if (QWidget* w = controls_->Widget(id)) {
            widgets.push_back(w);
            take(w, group);
        }
    };
    for (int id : kTitleBarButtons)
        add(id, kTitleBar);
    for (const KeyButtonSlot& key : KeyButtonSlots())
        add(key.buttonId, kKeyboardPlate);
    for (int id : kFlipButtons)
        add(id, kKeyboardPlate);
    for (int id : kBottomBarButtons)
        add(id, kBottomBar);
    for (int id : kClickablePictures)
        add(id, kLightingPanel);
    for (int n = 0; n < kColourPresetButtons; ++n)
        add(IDC_COLOUR_PRESET1 + n, kLightingPanel);
    // The panel's ordinary controls take the focus by themselves.
    for (int id :
         {int(IDC_MODE_LIST), int(IDC_BRIGHTNESS), int(IDC_SPEED), int(IDC_H_COLOUR),
          int(IDC_F_COLOUR), int(IDC_USER_MODES), int(IDC_PAINT_COLOUR), int(IDC_BASE_COLOUR),
          int(IDC_COLOUR_R), int(IDC_COLOUR_R + 1), int(IDC_COLOUR_R + 2)})
        add(id, kLightingPanel);
    for (int id : kReportRateButtons)
        add(id, kLightingPanel);
    for (int id : kWindowButtonIds)
        add(id, kWindowButtons);

    QWidget* previous = nullptr;
    for (int index : FocusOrder(places)) {
        QWidget* w = widgets[size_t(index)];
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

void CQelvarDlg::ApplyAccessibleTexts(int index) {
    setAccessibleName(QString::fromStdString(GetText("MAIN_CAPTION", index)));
    for (const AccessTexts& t : kAccessTexts) {
        QWidget* w = controls_->Widget(t.id);
        if (!w)
            continue;
        const std::string name = t.lightName ? GetLightText(t.name, index) : GetText(t.name, index);
        w->setAccessibleName(QString::fromStdString(name));
        w->setAccessibleDescription(QString::fromStdString(GetText(t.description, index)));
    }
    for (int n = 0; n < kColourPresetButtons; ++n)
        if (QWidget* w = controls_->Widget(IDC_COLOUR_PRESET1 + n)) {
            w->setAccessibleName(
                QString::fromStdString(FormatText(GetText("ACC_COLOUR_PRESET", index), n + 1)));
            w->setAccessibleDescription(
                QString::fromStdString(GetText("ACC_COLOUR_PRESET_DESC", index)));
        }
    // A key is named as the keyboard labels it; its description is its tooltip, which says
    // what it does now (ShowKeyAssignments).
    for (const KeyButtonSlot& key : KeyButtonSlots()) {
        if (!key.button)
            continue;
        const int slot = SlotOfKeyButton(key.buttonId, false);
        const int g = ExtraKeyNumber(uint16_t(key.buttonId));
        const std::string name = slot < 0
                                     ? GetText("ACC_FN", index)
                                     : KeyDescription(g > 0 ? 0 : KeyIndexToCode(KeyIndex(slot)), g,
                                                      KeyAssignment{}, {});
        key.button->setAccessibleName(QString::fromStdString(name));
        if (slot < 0)
            key.button->setAccessibleDescription(
                QString::fromStdString(GetText("ACC_FN_DESC", index)));
    }
}

bool CQelvarDlg::EnterOnFocusedButton(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter clicks the button the keyboard is on, except Apply and OK: Enter never applies.
    auto* button = qobject_cast<CPngButton*>(focusWidget());
    if (!button || button == controls_->Widget(IDC_APPLY) || button == controls_->Widget(IDC_OK))
        return false;
    if (button->isEnabled() && button->isVisible())
        button->animateClick();
    return true;
}

} // namespace qelvar
