/*
 * Renders the program's windows with sample content into images, one for each entry of a table of
 * shots. A shot names a view and a layout table; a dialog is opened for the table's template, and
 * a widget is created for each entry and laid out from the skin's layout file. The widgets are
 * then put into the state the view should show, and the window is grabbed and cut to its outline.
 * Staging finds the widgets by layout key in maps filled during placement, so placement has to be
 * complete first.
 */
#include "preview_dialog.h"

#include "skin/base_dialog.h"
#include "skin/bitmap_slider.h"
#include "skin/layout_readers.h"
#include "skin/png_button.h"
#include "skin/skin_color_button.h"
#include "skin/skin_colour.h"
#include "skin/skin_pictures.h"
#include "skin/skin_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <set>

namespace skinshot {
namespace {

using qelvar::ControlKind;
using qelvar::LayoutEntry;
using qelvar::LayoutReader;

// Caption colours of the text buttons: white, orange on hover, amber when pressed, grey when
// disabled, white when selected.
const qelvar::ButtonTextColours kCaptionColours{0xFFFFFF, 0x0082FF, 0x049BFF, 0x7F7F7F, 0xFFFFFF};

bool IsMain(View v) {
    return v == View::MainKeys || v == View::MainLighting || v == View::MainUserMode;
}
bool IsComposite(View v) {
    return v == View::CompositeKey || v == View::CompositeMacro || v == View::CompositeMedia ||
           v == View::CompositeFunction;
}

// Sample captions, as the language files would give them.
const std::map<std::string, QString>& Captions() {
    // Built once, on the first call, and shared by all shots. The keys must be spelled exactly as
    // in the layout tables, since a key that is not found simply has no caption.
    static const std::map<std::string, QString> captions = {
        {"FUNC_PROFILE1", "Profile 1"},
        {"FUNC_PROFILE2", "Profile 2"},
        {"FUNC_PROFILE3", "Profile 3"},
        {"FUNC_PROFILES", "Default profile"},
        {"FUNC_MACRO", "Macro editor"},
        {"FUNC_DEFAULT", "Restore defaults"},
        {"CONTROL_OK", "OK"},
        {"CONTROL_CANCEL", "Cancel"},
        {"CONTROL2_APPLY", "Apply"},
        {"DREVAN_VER", "Version 1.0.0"},
        {"CONTROL_DengStatic", "Lighting view"},
        {"CONTROL_LightStatic", "Brightness"},
        {"CONTROL_SpeedStatic", "Speed"},
        {"CONTROL_BLFXStatic", "Direction"},
        {"CONTROL_BLFXStatic2", "Direction"},
        {"CONTROL_BLFXStatic3", "Direction"},
        {"CONTROL_HXysStatic", "Colour"},
        {"CONTROL_HXsjsStatic", "Multi"},
        {"CONTROL_FYYSStatic", "Colour"},
        {"CONTROL_FYSJSStatic", "Multi"},
        {"CONTROL_USERysStatic", "Paint"},
        {"CONTROL_USERjsStatic", "Base"},
        {"CONTROL_USERgjStatic", "Tool"},
        {"CONTROL_UsbStatic", "Report Hz"},
        {"CONTROL_RGBStatic", "RGB"},
        {"CONTROL_KEY", "Single key"},
        {"CONTROL_MACRO", "Macro"},
        {"CONTROL_MEDIA", "Multimedia"},
        {"CONTROL_FUNCTION", "Function key"},
        {"CONTROL_APPLY", "Apply"},
        {"TISHI_SINGLE_STATIC", "Press the key this key should send, or choose a mouse action."},
        {"MEDIA_SETTING_TISHI", "Choose the media function this key starts."},
        {"FUNCTION_KEY_SETTING_TISHI", "Choose the keyboard function this key performs."},
        {"FUNC_KEY_RADIO_KB_STATIC", "Keyboard key"},
        {"FUNC_KEY_RADIO_MOU_STATIC", "Mouse action"},
        {"MARCO_NAME_SETTING", "Macro name"},
        {"FUNC_MACRO_RECORD", "Record"},
        {"FUNC_MACRO_DELETE2", "Delete"},
        {"FUNC_MACRO_CLEAR", "Clear all"},
        {"FUNC_MACRO_UP_TOP", "To top"},
        {"FUNC_MACRO_UP", "Up"},
        {"FUNC_MACRO_DOWN", "Down"},
        {"FUNC_MACRO_DOWN_BOTTOM", "To bottom"},
        {"FUNC_MACRO_RECORD_DELAY2", "Record pauses"},
        {"FUNC_MACRO_CYCLES_PROMPT", "Repeat"},
        {"CONTROL_UPStatic", "/home/user/Downloads/keyboard-update.exe"},
    };
    return captions;
}

// Gives an empty string for a key without a sample caption, which Place takes as a sign to leave
// an image button without text.
QString CaptionOf(const std::string& key) {
    auto it = Captions().find(key);
    return it == Captions().end() ? QString() : it->second;
}

// The controls of the lighting panel shown in each view (all others are hidden).
std::set<std::string> ShownLightingControls(View view) {
    // These controls, and the colour presets added next, are shown in all three main window views.
    // The key view gets nothing more, as neither of the conditions below holds for it.
    std::set<std::string> shown = {"CONTROL_DengStatic",
                                   "CONTROL_DengStaPic",
                                   "CONTROL_RGBStatic",
                                   "COLOR_R",
                                   "COLOR_G",
                                   "COLOR_B",
                                   "CONTROL_UsbStatic"};
    for (int n = 1; n <= 8; ++n)
        shown.insert("CONTROL_Color" + std::to_string(n));
    auto add = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            shown.insert(k);
    };
    // The direction controls ending in 2 are the ones shown here. Their variants with no number or
    // with 3 stay out of the set, so StageMain hides them.
    if (view == View::MainLighting)
        add({"CONTROL_XGcombox", "CONTROL_LightStatic", "CONTROL_LightSlider",
             "CONTROL_SpeedStatic", "CONTROL_SpeedSlider", "CONTROL_BLFXStatic2",
             "CONTROL_BLFXLStaPic2", "CONTROL_BLFXRStaPic2", "CONTROL_HXysStatic",
             "CONTROL_HXysButton", "CONTROL_HXsjsStatic", "CONTROL_HXsjsStaPic"});
    // The effect list and the brightness controls appear in this view as well, so they are named
    // in both lists and have to be changed in both.
    if (view == View::MainUserMode)
        add({"CONTROL_XGcombox", "CONTROL_LightStatic", "CONTROL_LightSlider", "CONTROL_umCombo",
             "CONTROL_USERysStatic", "CONTROL_USERysButton", "CONTROL_USERjsStatic",
             "CONTROL_USERjsButton", "CONTROL_USERgjStatic", "CONTROL_USERgjStaPic1",
             "CONTROL_USERgjStaPic2"});
    return shown;
}

// The picture a picture control shows in the previews.
QString PictureOf(const std::string& key, View view) {
    // The table covers the controls whose picture is the same in each view. The two cases after it
    // are answered before the lookup, because their picture depends on the view or on a number in
    // the key.
    static const std::map<std::string, QString> pictures = {
        {"CONTROL_BLFXLStaPic", "kuosandown.bmp"},
        {"CONTROL_BLFXRStaPic", "julong.bmp"},
        {"CONTROL_BLFXLStaPic2", "leftup.bmp"},
        {"CONTROL_BLFXRStaPic2", "rightdown.bmp"},
        {"CONTROL_BLFXLStaPic3", "updown.bmp"},
        {"CONTROL_BLFXRStaPic3", "downup.bmp"},
        {"CONTROL_HXsjsStaPic", "sjsdown.bmp"},
        {"CONTROL_FYSJSStaPic", "sjsup.bmp"},
        {"CONTROL_HONGPIC", "hongok.bmp"},
        {"CONTROL_HUANGPIC", "huang.bmp"},
        {"CONTROL_LVPIC", "lv.bmp"},
        {"CONTROL_LANPIC", "lan.bmp"},
        {"CONTROL_USERgjStaPic1", "user1down.bmp"},
        {"CONTROL_USERgjStaPic2", "user2up.bmp"},
        {"CONTROL_JDTStatic", "jdt4.bmp"},
    };
    if (key == "CONTROL_DengStaPic")
        return view == View::MainKeys ? "dengup.bmp" : "dengdown.bmp";
    // "CONTROL_Color" is 13 characters long, so for CONTROL_Color5 the rest is "5" and preset 5 is
    // asked for. A key with this prefix must go on with a number, since std::stoi throws when it
    // finds no digits.
    if (key.rfind("CONTROL_Color", 0) == 0)
        return QString::fromStdString(qelvar::ColourPresetPicture(std::stoi(key.substr(13))));
    auto it = pictures.find(key);
    return it == pictures.end() ? QString() : it->second;
}

// Holds the dialog of one shot with its controls. An object is meant for a single Render call: a
// second one would place another set of widgets over the first. The widgets are children of the
// dialog and are deleted with it, so the maps only borrow them.
class Preview {
public:
    Preview(const Shot& shot, const QString& skinFolder)
        : shot_(shot), folder_(skinFolder),
          skinFile_(QDir(skinFolder)
                        .filePath(QString::fromStdString(shot.layout->skinFile))
                        .toStdString()),
          dialog_(shot.layout->templateId, nullptr, skinFile_, skinFolder.toStdString()) {
        dialog_.setStyleSheet(qelvar::SkinStyleSheet());
    }

    // Shows the dialog, places the controls, stages the view and grabs the result. A null image
    // means that the dialog did not open.
    QImage Render() {
        // The dialog is shown before anything is placed because the picture sets are loaded with
        // its size at that moment, and because the check below relies on it.
        dialog_.show();
        if (!dialog_.isVisible())
            return QImage();
        // All entries are placed before staging starts, since a control that is staged by key has
        // to be in the maps by then.
        for (const auto& entry : shot_.layout->entries)
            Place(entry);
        Stage();
        // With the focus on the window itself, no field or list is pictured with a focus mark. The
        // events still waiting are then handled so that the grab sees the final state.
        dialog_.setFocus();
        QApplication::processEvents();
        // The format is fixed to one with a plain alpha channel, because the loop below writes
        // fully transparent pixels and a grabbed picture need not have room for them.
        QImage image = dialog_.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Outside the outline the window is not there.
        const QRegion outline = dialog_.Outline();
        // Image positions are tested directly against the outline, which is in window coordinates.
        // The two agree as long as the grab has one pixel per window pixel.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!outline.contains(QPoint(x, y)))
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
        dialog_.hide();
        return image;
    }

private:
    // Loads a picture set on first use and keeps it under its file name, so buttons that share a
    // file load it once. The returned reference stays good while more sets are added, because a
    // std::map does not move its elements; calls that pass several sets at once depend on this.
    const qelvar::PictureSet& Set(const std::string& file) {
        auto it = sets_.find(file);
        if (it == sets_.end()) {
            qelvar::PictureSet set;
            set.Load(QDir(folder_).filePath(QString::fromStdString(file)), dialog_.size());
            it = sets_.emplace(file, set).first;
        }
        return it->second;
    }

    // The order of the five files is that of the entry's picture list and must be kept, since each
    // place stands for one state of the button.
    qelvar::ButtonPictures PicturesOf(const std::array<std::string, 5>& files) {
        return {Set(files[0]), Set(files[1]), Set(files[2]), Set(files[3]), Set(files[4])};
    }

    QPixmap Bitmap(const QString& file) { return QPixmap(QDir(folder_).filePath(file)); }

    // Creates the widget for one layout entry. The entry's kind decides which widget is made and
    // what sample content it gets; its reader decides how the rectangle is taken from the layout
    // file. At the end the widget is recorded under its key for staging.
    void Place(const LayoutEntry& entry) {
        const std::string section = qelvar::kLayoutSection;
        QWidget* widget = nullptr;
        const QString caption = CaptionOf(entry.key);
        switch (entry.kind) {
        case ControlKind::ImageButton: {
            auto* button = new qelvar::CPngButton(&dialog_);
            // Image buttons are laid out here, together with their pictures. The step after the
            // switch handles only the two other readers and passes them by.
            qelvar::LayoutImageButton(*button, skinFile_, section, entry.key,
                                      PicturesOf(entry.pictures));
            // The small dialogs carry their buttons' labels in their pictures.
            const bool labelled = shot_.view != View::Profile && shot_.view != View::Update;
            // The flag is true for the views whose buttons need text, which are those other than
            // the profile manager and the update dialog. An Apply button there has a sample
            // caption in the table, so without the flag its label would appear twice.
            if (!caption.isEmpty() && labelled) {
                button->setText(caption);
                // DREVAN_VER and CONTROL2_APPLY are set one size smaller than the other captions,
                // and the first also has a text format of its own.
                int size = entry.key == "DREVAN_VER" || entry.key == "CONTROL2_APPLY" ? 8 : 9;
                int format = entry.key == "DREVAN_VER" ? 0x24 : qelvar::kDefaultTextFormat;
                button->SetTextStyle(true, size, QStringLiteral("DejaVu Sans"), kCaptionColours,
                                     format);
            }
            // Disabling it gives the version text the grey of the disabled caption colour.
            if (entry.key == "DREVAN_VER")
                button->setEnabled(false);
            // Image buttons are kept in a second map under their own type, so staging can set
            // pictures, frames and selection without a cast. They go into the general map as well.
            buttons_[entry.key] = button;
            widget = button;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, &dialog_);
            label->setWordWrap(true);
            // This label has no entry in the caption table. Its text depends on the page, so it is
            // set here, and StageComposite leaves it out when it recolours the labels, which keeps
            // this larger style.
            if (entry.key == "KEY_SETTING") {
                label->setStyleSheet(
                    QStringLiteral("color: #e4e4e4; font-size: 14px; font-weight: 600;"));
                label->setText(IsComposite(shot_.view) && shot_.view == View::CompositeMacro
                                   ? QStringLiteral("Macro editor")
                                   : QStringLiteral("Key settings: G1"));
            }
            if (entry.key == "CONTROL_UPStatic")
                label->setStyleSheet(QStringLiteral("color: #e6e8eb;"));
            widget = label;
            break;
        }
        case ControlKind::Picture: {
            auto* label = new QLabel(&dialog_);
            // The label takes the picture as it is; which one depends on the key and, for
            // CONTROL_DengStaPic, on whether the view is the key view.
            label->setPixmap(Bitmap(PictureOf(entry.key, shot_.view)));
            widget = label;
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::EditableComboBox: {
            auto* combo = new QComboBox(&dialog_);
            // Both kinds of list share this branch and differ only in whether the text can be
            // edited.
            combo->setEditable(entry.kind == ControlKind::EditableComboBox);
            static const std::map<std::string, QString> items = {
                {"CONTROL_XGcombox", "Wave"},
                {"CONTROL_umCombo", "Aurora"},
                {"FUNC_MOUSE_SELECT", "Left button"},
                {"FUNC_MEDIA_SELECT", "Volume down"},
                {"FUNC_FUNCTION_SELECT", "Lock the Windows key"},
                {"FUNC_MACRO_LIST", "Macro 1"}};
            auto it = items.find(entry.key);
            // One item is added in any case, an empty one for a key without sample text, so item 0
            // exists when the next step changes its text.
            combo->addItem(it == items.end() ? QString() : it->second);
            // The effect list reads "Wave" elsewhere; in this view it has to name the mode whose
            // controls are on show.
            if (shot_.view == View::MainUserMode && entry.key == "CONTROL_XGcombox")
                combo->setItemText(0, QStringLiteral("User mode"));
            widget = combo;
            break;
        }
        case ControlKind::EditBox: {
            static const std::map<std::string, QString> texts = {{"COLOR_R", "235"},
                                                                 {"COLOR_G", "99"},
                                                                 {"COLOR_B", "30"},
                                                                 {"FUNC_KEY_INPUT", "Caps Lock"},
                                                                 {"FUNC_MACRO_CYCLES", "1"}};
            // A key without a sample text gives an empty field; the count check comes first
            // because at() throws for a key that is not there.
            auto* edit =
                new QLineEdit(texts.count(entry.key) ? texts.at(entry.key) : QString(), &dialog_);
            // The key field has no border and no background, so the panel picture behind it shows
            // through. It is read-only, as it displays a key's name and is not typed in.
            if (entry.key == "FUNC_KEY_INPUT") {
                edit->setReadOnly(true);
                edit->setStyleSheet(
                    QStringLiteral("font-size: 18px; background: transparent; border: none;"));
            }
            widget = edit;
            break;
        }
        case ControlKind::Slider: {
            bool speed = entry.key == "CONTROL_SpeedSlider";
            auto* slider = new qelvar::CBitmapSlider(speed ? 1179 : 1178, &dialog_);
            // The picture has to agree with the value set below. Brightness at 4 uses level 4,
            // while speed at 2 uses 6 + 2 = 8: the six values from 0 to 5 belong to brightness,
            // and those of speed follow them.
            QPixmap level = Bitmap(QString::fromStdString(qelvar::LevelPicture(speed ? 6 + 2 : 4)));
            slider->AttachPicture(level);
            slider->SetRange(0, 5);
            slider->SetValue(speed ? 2 : 4);
            slider->SetBitmap(level);
            widget = slider;
            break;
        }
        case ControlKind::ColourButton: {
            auto* button = new qelvar::CSkinColorBtn(&dialog_);
            // The base colour button gets the same three numbers as the base colour of Aurora in
            // the user mode seed, the mode that the sample list names. The other colour buttons
            // are orange.
            button->SetColour(entry.key == "CONTROL_USERjsButton" ? qelvar::MakeBgr(0, 60, 90)
                                                                  : qelvar::MakeBgr(255, 130, 0));
            widget = button;
            break;
        }
        case ControlKind::ListView:
            widget = MakeList(entry.key);
            break;
        case ControlKind::CheckBox: {
            auto* check = new QCheckBox(&dialog_);
            // Of the two choices on the key page this leaves the keyboard one ticked and the mouse
            // one clear, which fits the key name shown in the input field. Other check boxes are
            // ticked.
            check->setChecked(entry.key != "FUNC_KEY_RADIO_MOU");
            widget = check;
            break;
        }
        case ControlKind::PushButton:
            widget = new QPushButton(caption, &dialog_);
            // Push buttons are pictured in their disabled state, whatever the view.
            widget->setEnabled(false);
            break;
        }
        if (entry.reader == LayoutReader::Control)
            qelvar::LayoutControl(*widget, skinFile_, section, entry.key);
        else if (entry.reader == LayoutReader::Position) {
            // This reader takes only the position from the layout file, so the size has to be
            // given here. Without it the control would keep the size it was created with.
            widget->resize(56, 24);
            qelvar::LayoutPosition(*widget, skinFile_, section, entry.key);
        }
        // Recorded for each kind of control, image buttons included, so that StageComposite can
        // show or hide the whole dialog from this one map.
        widgets_[entry.key] = widget;
        // This is only the starting state. StageMain leaves the entries that are always hidden as
        // they are, apart from those it names itself, while StageComposite sets the visibility of
        // each control anew.
        widget->setVisible(!entry.alwaysHidden);
    }

    // Builds the two sample lists: the profiles for PROGRAM_LIST, and the steps of a macro for any
    // other key. Both have three columns, and their items are owned by the list.
    QWidget* MakeList(const std::string& key) {
        auto* list = new QTreeWidget(&dialog_);
        list->setRootIsDecorated(false);
        list->setAlternatingRowColors(true);
        if (key == "PROGRAM_LIST") {
            list->setHeaderLabels({"Active", "Name", "Path"});
            list->setColumnWidth(0, 60);
            list->setColumnWidth(1, 120);
            const char* names[] = {"Profile 1", "Profile 2", "Profile 3"};
            for (int i = 0; i < 3; ++i) {
                auto* item =
                    new QTreeWidgetItem(list, {QString(), names[i], "~/.local/share/qelvar/"});
                // Setting a state is what makes a check box appear in the row, so it is set for
                // the clear ones too. Only the first profile is ticked, in line with FUNC_PROFILE1
                // being selected in the main window views.
                item->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
            }
        } else {
            list->setHeaderLabels({"Key", "Action", "Delay (ms)"});
            // A down arrow is a press and an up arrow, set in by two spaces, a release. The rows
            // press left Ctrl and C, release both, and begin a second combination with right Ctrl
            // and V.
            const char* rows[][3] = {
                {"Left Ctrl", "\u2193", "40"},  {"C", "\u2193", "60"},
                {"C", "  \u2191", "30"},        {"Left Ctrl", "  \u2191", "120"},
                {"Right Ctrl", "\u2193", "40"}, {"V", "\u2193", "60"}};
            for (const auto& row : rows)
                new QTreeWidgetItem(list, {row[0], row[1], row[2]});
            // Makes the second row the current one, so the picture shows how a chosen row looks.
            // The rows must already be in the list, as the item is looked up by its index.
            list->setCurrentItem(list->topLevelItem(1));
            for (int c = 0; c < 3; ++c)
                list->setColumnWidth(c, 110);
        }
        return list;
    }

    // Finds an image button by its layout key. Controls of other kinds are not in this map and
    // give null, just like unknown keys. Most staging steps use the result without a test, so the
    // keys they name must be image buttons of the shot's table.
    qelvar::CPngButton* Button(const std::string& key) {
        auto it = buttons_.find(key);
        return it == buttons_.end() ? nullptr : it->second;
    }

    // Makes a button look as if the pointer were over it by sending it an enter event directly; no
    // real pointer is involved. The event is handled before sendEvent returns, so it may live on
    // the stack. No leave event follows, so several buttons can be hovered in one picture. A key
    // without a button is ignored.
    void Hover(const std::string& key) {
        if (auto* b = Button(key)) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(b, &enter);
        }
    }

    // Chooses the staging for the view. The two small dialogs need no more than one hovered
    // button, as what Place has set up is already what they should show.
    void Stage() {
        if (IsMain(shot_.view))
            StageMain();
        else if (IsComposite(shot_.view))
            StageComposite();
        else if (shot_.view == View::Profile)
            Hover("FUNC_ADD");
        else if (shot_.view == View::Update)
            Hover("CONTROL_UPButton");
    }

    // Sets the state of the main window: which panel controls are visible, which buttons are
    // selected, and then either the sample keys of the key view or the frames of the lighting
    // views.
    void StageMain() {
        const auto shown = ShownLightingControls(shot_.view);
        for (const auto& entry : shot_.layout->entries) {
            // Stands for the controls of the lighting panel, found as the entries that are neither
            // image buttons nor always hidden. Buttons keep the visibility that Place gave them.
            bool lighting = entry.reader != LayoutReader::ImageButton && !entry.alwaysHidden;
            if (lighting)
                widgets_[entry.key]->setVisible(shown.count(entry.key) > 0);
        }
        // This key is not in the set above, so the loop may just have hidden the control. The line
        // has to follow the loop, or the picture would be missing from the lighting view.
        widgets_["CONTROL_JDTStatic"]->setVisible(shot_.view == View::MainLighting);
        Button("FUNC_PROFILE1")->SetSelected(true, true);
        Button("FUNC_REPORT4")->SetSelected(true, true);
        Button("LOCK_NUM")->SetSelected(true, true);
        // Apply is available only in the two lighting views, which are pictured as having changes
        // to apply.
        Button("CONTROL2_APPLY")->setEnabled(shot_.view != View::MainKeys);
        if (shot_.view == View::MainKeys) {
            for (const char* key : {"FUNC_G1", "FUNC_G2", "FUNC_G5", "KEY_011", "KEY_01E",
                                    "KEY_01F", "KEY_020", "KEY_03F", "KEY_0DB"})
                Button(key)->SetSelected(true, true);
            // One key is pictured hovered, the one next in the list of codes pressed, and a button
            // outside the keyboard hovered too, so a single picture shows these states beside the
            // selected keys above.
            Hover("KEY_025");
            Button("KEY_024")->setDown(true);
            Hover("FUNC_MACRO");
            // The key view ends here, so its keys get no frames and the hover meant for the
            // lighting views is left out.
            return;
        }
        // The lighting view: keys framed in their colours (a rainbow across the keyboard in the
        // user mode, off otherwise).
        if (shot_.view == View::MainUserMode) {
            for (auto& [key, button] : buttons_) {
                // Only the keyboard's keys and the G keys are framed; the other image buttons are
                // passed over.
                if (key.rfind("KEY_", 0) != 0 && key.rfind("FUNC_G", 0) != 0)
                    continue;
                // Maps the button's left edge to a hue: 30 gives 0, 500 gives 150 and 970 gives
                // 300. The product is formed before the division, because whole-number division
                // first would leave only steps of 300. A button left of 30 gives a negative
                // number, which the clamp below raises to 0. Stopping at 300 keeps the right end
                // from coming back to red.
                int hue = (button->x() - 30) * 300 / 940;
                button->SetFrame(
                    qelvar::BgrFromColour(QColor::fromHsv(std::clamp(hue, 0, 359), 255, 255)),
                    true);
            }
        }
        Hover("CONTROL_Network");
    }

    // Puts the combined dialog on one page: it chooses the page's pictures, tab and controls,
    // hides what belongs to the other pages, and then sets the panel, the tab and one hovered
    // button.
    void StageComposite() {
        // The page panel shows the page's picture set (its disabled picture: it is disabled).
        const char* prefix = "key";
        const char* tab = "CONTROL_KEY";
        std::set<std::string> page;
        switch (shot_.view) {
        case View::CompositeMacro:
            prefix = "macro";
            tab = "CONTROL_MACRO";
            page = {"FUNC_MACRO_LIST",         "MARCO_NAME_SETTING",       "FUNC_MACRO_ADD",
                    "FUNC_MACRO_DELETE",       "FUNC_MACRO_LIST2",         "FUNC_MACRO_RECORD",
                    "FUNC_MACRO_DELETE2",      "FUNC_MACRO_CLEAR",         "FUNC_MACRO_UP_TOP",
                    "FUNC_MACRO_UP",           "FUNC_MACRO_DOWN",          "FUNC_MACRO_DOWN_BOTTOM",
                    "FUNC_MACRO_RECORD_DELAY", "FUNC_MACRO_RECORD_DELAY2", "FUNC_MACRO_CYCLES",
                    "FUNC_MACRO_CYCLES_PROMPT"};
            break;
        case View::CompositeMedia:
            prefix = "media";
            tab = "CONTROL_MEDIA";
            page = {"MEDIA_SETTING_TISHI", "FUNC_MEDIA_SELECT"};
            break;
        case View::CompositeFunction:
            prefix = "function";
            tab = "CONTROL_FUNCTION";
            page = {"FUNCTION_KEY_SETTING_TISHI", "FUNC_FUNCTION_SELECT"};
            break;
        // The key page comes here and keeps the prefix and tab set before the switch.
        default:
            page = {"TISHI_SINGLE_STATIC", "FUNC_KEY_RADIO_KB",  "FUNC_KEY_RADIO_KB_STATIC",
                    "FUNC_KEY_INPUT",      "FUNC_KEY_RADIO_MOU", "FUNC_KEY_RADIO_MOU_STATIC",
                    "FUNC_MOUSE_SELECT"};
            break;
        }
        const std::set<std::string> frame = {"CONTROL_MASK",   "CONTROL_TITLE",    "CONTROL_OK",
                                             "CONTROL_CANCEL", "CONTROL_KEY",      "CONTROL_MACRO",
                                             "CONTROL_MEDIA",  "CONTROL_FUNCTION", "CONTROL_CLEAR",
                                             "CONTROL_OSK",    "CONTROL_APPLY",    "KEY_SETTING"};
        // A control is visible only when it is part of the frame or of this page. A control added
        // to a page must therefore be named in one of the two sets, or it will not appear in the
        // picture.
        for (auto& [key, widget] : widgets_)
            widget->setVisible(frame.count(key) || page.count(key));

        auto* panel = Button("CONTROL_MASK");
        std::string p(prefix);
        // Only the macro set has a picture for the disabled state; the other pages show their
        // normal picture there. As the panel is disabled below, this fourth set is the one that is
        // seen.
        bool hasDisable = p == "macro";
        const std::string disabled = hasDisable ? p + "_disable.jpg" : p + "_normal.jpg";
        panel->SetPictures(Set(p + "_normal.jpg"), Set(p + "_over.jpg"), Set(p + "_down.jpg"),
                           Set(disabled), Set(p + "_normal.jpg"));
        panel->setEnabled(false);
        Button("CONTROL_TITLE")->setEnabled(false);
        auto* shown = Button(tab);
        // The tab of the shown page gets the pressed picture in each slot but the disabled one, so
        // it looks held down without being pressed.
        const auto& pressed = Set("key_down.jpg");
        shown->SetPictures(pressed, pressed, pressed, Set("key_normal.jpg"), pressed);
        for (const char* key : {"CONTROL_KEY", "CONTROL_MACRO", "CONTROL_MEDIA", "CONTROL_FUNCTION",
                                "CONTROL_OK", "CONTROL_CANCEL"}) {
            Button(key)->setText(CaptionOf(key));
            Button(key)->SetTextStyle(true, 9, QStringLiteral("DejaVu Sans"), kCaptionColours,
                                      qelvar::kDefaultTextFormat);
        }
        if (shot_.view == View::CompositeMacro) {
            // Place has given these captions size 9. Here they go down to 8, while the tabs, OK
            // and Cancel above stay at 9.
            for (const char* key : {"FUNC_MACRO_RECORD", "FUNC_MACRO_DELETE2", "FUNC_MACRO_CLEAR",
                                    "FUNC_MACRO_UP_TOP", "FUNC_MACRO_UP", "FUNC_MACRO_DOWN",
                                    "FUNC_MACRO_DOWN_BOTTOM"})
                Button(key)->SetTextStyle(true, 8, QStringLiteral("DejaVu Sans"), kCaptionColours,
                                          qelvar::kDefaultTextFormat);
            // One button is disabled so that the picture also shows the grey caption beside the
            // usual ones.
            Button("FUNC_MACRO_DOWN_BOTTOM")->setEnabled(false);
            Hover("FUNC_MACRO_RECORD");
        } else {
            Hover("CONTROL_OK");
        }
        // Labels of the dialog are drawn in a light grey.
        for (auto& [key, widget] : widgets_)
            if (auto* label = qobject_cast<QLabel*>(widget); label && key != "KEY_SETTING")
                label->setStyleSheet(QStringLiteral("color: #e4e4e4;"));
    }

    // Held by reference, so the shot must outlive this object. Render below sees to that, as its
    // preview lives only for the length of the call.
    const Shot& shot_;
    const QString folder_;
    // Must stay declared before the dialog: members are initialised in the order of their
    // declaration, and the dialog's constructor is given this path.
    const std::string skinFile_;
    qelvar::CBaseDialog dialog_;
    std::map<std::string, qelvar::PictureSet> sets_;
    std::map<std::string, QWidget*> widgets_;
    std::map<std::string, qelvar::CPngButton*> buttons_;
};

} // namespace

// The first text names the shot, the view chooses what is staged, and the table says which
// controls exist. Shots of the same window share one table, so the four composite shots differ
// only in their view. The addresses are those of tables the layout functions return by reference.
std::vector<Shot> AllShots() {
    return {
        {"main", View::MainKeys, &qelvar::MainWindowLayout()},
        {"main_lighting", View::MainLighting, &qelvar::MainWindowLayout()},
        {"main_usermode", View::MainUserMode, &qelvar::MainWindowLayout()},
        {"composite_key", View::CompositeKey, &qelvar::CompositeLayout()},
        {"composite_macro", View::CompositeMacro, &qelvar::CompositeLayout()},
        {"composite_media", View::CompositeMedia, &qelvar::CompositeLayout()},
        {"composite_function", View::CompositeFunction, &qelvar::CompositeLayout()},
        {"profile", View::Profile, &qelvar::ProfileLayout()},
        {"update", View::Update, &qelvar::UpdateLayout()},
    };
}

// Builds a new dialog for each shot, so nothing staged for one view can carry over to the next.
// The image is null when the dialog does not open, which the caller has to check.
QImage Render(const Shot& shot, const QString& skinFolder) {
    Preview preview(shot, skinFolder);
    return preview.Render();
}

} // namespace skinshot
