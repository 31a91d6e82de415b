// The skinned dialogs other than the main window: the combined assignment dialog on each of its
// pages, the profile manager and the update dialog, each a skinned dialog with the controls of
// its layout table.
#include "sample_stage.h"
#include "shots.h"
#include "window_image.h"

#include "skin/base_dialog.h"
#include "skin/skin_style.h"
#include "skin/skinned_controls.h"

#include <QDir>

#include <set>

namespace skinshot {
namespace {

// What sets one page of the combined dialog apart from the others, which share the same window and
// layout table.
struct Page {
    std::string pictures; // prefix of the page's picture set
    std::string tab;      // the page button
    std::set<std::string> controls;
};

// Views without a case of their own, the single-key page among them, get the key page.
Page PageOf(View view) {
    switch (view) {
    case View::CompositeMacro:
        return {"macro",
                "CONTROL_MACRO",
                {"FUNC_MACRO_LIST", "MARCO_NAME_SETTING", "FUNC_MACRO_ADD", "FUNC_MACRO_DELETE",
                 "FUNC_MACRO_LIST2", "FUNC_MACRO_RECORD", "FUNC_MACRO_DELETE2", "FUNC_MACRO_CLEAR",
                 "FUNC_MACRO_UP_TOP", "FUNC_MACRO_UP", "FUNC_MACRO_DOWN", "FUNC_MACRO_DOWN_BOTTOM",
                 "FUNC_MACRO_RECORD_DELAY", "FUNC_MACRO_RECORD_DELAY2", "FUNC_MACRO_CYCLES",
                 "FUNC_MACRO_CYCLES_PROMPT", "FUNC_MACRO_CAPACITY"}};
    case View::CompositeMedia:
        return {"media", "CONTROL_MEDIA", {"MEDIA_SETTING_TISHI", "FUNC_MEDIA_SELECT"}};
    case View::CompositeFunction:
        return {
            "function", "CONTROL_FUNCTION", {"FUNCTION_KEY_SETTING_TISHI", "FUNC_FUNCTION_SELECT"}};
    default:
        return {"key",
                "CONTROL_KEY",
                {"TISHI_SINGLE_STATIC", "FUNC_KEY_RADIO_KB", "FUNC_KEY_RADIO_KB_STATIC",
                 "FUNC_KEY_INPUT", "FUNC_KEY_RADIO_MOU", "FUNC_KEY_RADIO_MOU_STATIC",
                 "FUNC_MOUSE_SELECT"}};
    }
}

// The combined dialog on one page: the frame, the page's controls, and the page panel showing
// the page's picture set (its disabled picture: the panel is disabled).
void StageComposite(Stage& stage, qelvar::SkinnedControls& controls, View view) {
    const Page page = PageOf(view);
    const std::set<std::string> frame = {"CONTROL_MASK",   "CONTROL_TITLE",    "CONTROL_OK",
                                         "CONTROL_CANCEL", "CONTROL_KEY",      "CONTROL_MACRO",
                                         "CONTROL_MEDIA",  "CONTROL_FUNCTION", "CONTROL_CLEAR",
                                         "CONTROL_OSK",    "CONTROL_APPLY",    "KEY_SETTING"};
    // The table holds the controls of all four pages, so visibility is set for each entry: shown
    // when it belongs to the frame or to this page, hidden otherwise. Entries without a widget are
    // passed over.
    for (const auto& entry : qelvar::CompositeLayout().entries)
        if (QWidget* widget = stage.Widget(entry.key))
            widget->setVisible(frame.count(entry.key) || page.controls.count(entry.key));

    const std::string p = page.pictures;
    // Of the four sets only macro is given a picture of its own for the disabled state; the others
    // use their normal picture there, so the disabled panel looks unchanged.
    const std::string disabled = p == "macro" ? p + "_disable.jpg" : p + "_normal.jpg";
    if (auto* panel = stage.Button("CONTROL_MASK")) {
        panel->SetPictures(controls.Pictures(p + "_normal.jpg"), controls.Pictures(p + "_over.jpg"),
                           controls.Pictures(p + "_down.jpg"), controls.Pictures(disabled),
                           controls.Pictures(p + "_normal.jpg"));
        panel->setEnabled(false);
    }
    if (auto* title = stage.Button("CONTROL_TITLE"))
        title->setEnabled(false);
    // The shown page's button stays pressed.
    if (auto* tab = stage.Button(page.tab)) {
        // The pressed picture goes into all the slots but the fourth, so the tab keeps its pressed
        // look whether or not the pointer is over it.
        const qelvar::PictureSet& pressed = controls.Pictures("key_down.jpg");
        tab->SetPictures(pressed, pressed, pressed, controls.Pictures("key_normal.jpg"), pressed);
    }
    if (view == View::CompositeMacro) {
        if (auto* last = stage.Button("FUNC_MACRO_DOWN_BOTTOM"))
            last->setEnabled(false);
        stage.Hover("FUNC_MACRO_RECORD");
    } else {
        stage.Hover("CONTROL_OK");
    }
}

} // namespace

// Opens the dialog, builds and fills its controls, sets the state for the view and takes the
// picture. The result is a null image whenever this call has added an error, even if a picture
// could be taken.
QImage RenderDialog(const Shot& shot, const QString& skinFolder, QStringList& errors) {
    // The caller's list may already hold errors of earlier shots; comparing with this count keeps
    // them from spoiling this one.
    const qsizetype known = errors.size();
    const qelvar::DialogLayout& layout = *shot.layout;
    const std::string folder = skinFolder.toStdString();
    const std::string skinFile =
        QDir(skinFolder).filePath(QString::fromStdString(layout.skinFile)).toStdString();
    qelvar::CBaseDialog dialog(layout.templateId, nullptr, skinFile, folder);
    dialog.setStyleSheet(qelvar::SkinStyleSheet());
    dialog.show();
    // A dialog that is still hidden after show() is taken as one whose skin did not load, and
    // there is nothing to build on.
    if (!dialog.isVisible()) {
        errors << QString::fromStdString(layout.skinFile) + " cannot be loaded";
        return QImage();
    }
    qelvar::SkinnedControls controls(dialog, layout, skinFile, folder);
    controls.Build(dialog.size());
    // The work goes on after this error so that later problems are listed in the same run; the
    // comparison at the end still withholds the image.
    if (!controls.AllPicturesLoaded())
        errors << QString::fromStdString(layout.skinFile) + ": a picture is missing";

    Stage stage(controls, shot.view);
    // The small dialogs carry their buttons' labels in their pictures.
    const bool labelledPictures = shot.view == View::Profile || shot.view == View::Update;
    for (const auto& entry : layout.entries) {
        const bool button = entry.kind == qelvar::ControlKind::ImageButton;
        // Only the image buttons of the two small dialogs go without a caption, which would
        // otherwise be drawn over the label in the picture. Controls of other kinds get their
        // caption and, below, their sample content.
        if (!button || !labelledPictures)
            stage.FillCaption(entry);
        if (!button)
            stage.FillContent(entry);
    }
    switch (shot.view) {
    case View::Profile:
        stage.Hover("FUNC_ADD");
        break;
    case View::Update:
        stage.Hover("CONTROL_UPButton");
        break;
    // The four pages of the combined dialog come here. A main window view would too, and would be
    // staged as the key page, so callers must not pass one.
    default:
        StageComposite(stage, controls, shot.view);
        break;
    }
    // Moves the focus to the window itself, so that no control is pictured with a focus mark or a
    // text cursor.
    dialog.setFocus();
    QImage image = WindowImage(dialog);
    dialog.hide();
    // Staging problems are collected by the stage and only join the list here, so this has to come
    // before the comparison that decides on the image.
    errors << stage.Problems();
    return errors.size() == known ? image : QImage();
}

} // namespace skinshot
