/*
 * Puts fixed sample content into the controls of an already built skinned window, so that a still
 * picture of it looks like the program in use. FillCaption and FillContent each take one layout
 * entry and choose what to set by the entry's control kind, while Hover and Select change the
 * state of a single image button. Controls are found by their layout key. The view matters in just
 * two places: the picture of CONTROL_DengStaPic and the item in CONTROL_XGcombox. A failed key
 * lookup or a list of the wrong type is noted as a problem, and filling goes on.
 */
#include "sample_stage.h"

#include "skin/bitmap_slider.h"
#include "skin/caption_style.h"
#include "skin/skin_color_button.h"
#include "skin/skin_colour.h"
#include "skin/skin_pictures.h"
#include "skin/transient_notice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <map>

namespace skinshot {
namespace {

using qelvar::ControlKind;

// Sample captions, as the language files would give them.
const std::map<std::string, QString>& Captions() {
    // Built on the first call and then shared. The keys must match the layout's spelling exactly,
    // because FillCaption leaves a control alone when its key is not found here.
    static const std::map<std::string, QString> captions = {
        {"CONTROL_KEY", "Single key"},
        {"CONTROL_MACRO", "Macro"},
        {"CONTROL_MEDIA", "Multimedia"},
        {"CONTROL_FUNCTION", "Function key"},
        {"CONTROL_OK", "OK"},
        {"CONTROL_CANCEL", "Cancel"},
        {"CONTROL_APPLY", "Apply"},
        {"KEY_SETTING", "Key settings: G1"},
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
        {"CONTROL_BACKUPStatic", "Before the update, the keyboard's configuration is saved to "
                                 "~/.local/share/Korvalin  Z713RGB  V2  Keyboard"},
    };
    return captions;
}

// The combined dialog's page buttons carry the larger captions.
bool IsPageButton(const std::string& key) {
    return key == "CONTROL_KEY" || key == "CONTROL_MACRO" || key == "CONTROL_MEDIA" ||
           key == "CONTROL_FUNCTION";
}

// The picture a picture control shows.
QString PictureOf(const std::string& key, View view) {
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
    // This picture depends on the view, so it is settled before the fixed table is consulted.
    if (key == "CONTROL_DengStaPic")
        return view == View::MainKeys ? "dengup.bmp" : "dengdown.bmp";
    // rfind with position 0 is a prefix test. The prefix is 13 characters long, so CONTROL_Color7
    // leaves "7" and asks for preset 7. Keys with this prefix must go on with a number, since
    // std::stoi throws when it finds no digits.
    if (key.rfind("CONTROL_Color", 0) == 0)
        return QString::fromStdString(qelvar::ColourPresetPicture(std::stoi(key.substr(13))));
    auto it = pictures.find(key);
    return it == pictures.end() ? QString() : it->second;
}

} // namespace

Stage::Stage(qelvar::SkinnedControls& controls, View view) : controls_(controls), view_(view) {}

// Joins key and reason into one line, such as "CONTROL_OK is not a layout key of the window", and
// returns normally, so one run can collect several problems.
void Stage::Problem(const std::string& key, const char* what) {
    problems_ << QString::fromStdString(key) + " " + QString::fromUtf8(what);
}

// Returns null for an unknown key after noting the problem, so callers have to test the result.
QWidget* Stage::Widget(const std::string& key) {
    QWidget* widget = controls_.WidgetByKey(key);
    if (!widget)
        Problem(key, "is not a layout key of the window");
    return widget;
}

qelvar::CPngButton* Stage::Button(const std::string& key) {
    return Get<qelvar::CPngButton>(key);
}

void Stage::Hover(const std::string& key) {
    if (auto* button = Button(key)) {
        // No real pointer is needed: sendEvent runs the button's handler before it returns and
        // takes no ownership, which is why the event can live on the stack. The three points are
        // the local, window and global positions.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(button, &enter);
    }
}

void Stage::Select(const std::string& key) {
    if (auto* button = Button(key))
        button->SetSelected(true, true);
}

// The file name is taken relative to the folder of the loaded skin. A file that cannot be read
// gives a null pixmap, not an error.
QPixmap Stage::Picture(const QString& file) const {
    return QPixmap(QDir(QString::fromStdString(controls_.SkinFolder())).filePath(file));
}

void Stage::FillCaption(const qelvar::LayoutEntry& entry) {
    auto it = Captions().find(entry.key);
    if (it == Captions().end())
        return;
    if (entry.kind == ControlKind::Label) {
        if (auto* label = Get<QLabel>(entry.key)) {
            // Some sample captions are whole sentences and would otherwise run on in a single
            // line.
            label->setWordWrap(true);
            label->setText(it->second);
        }
    } else if (entry.kind == ControlKind::ImageButton) {
        if (auto* button = Button(entry.key)) {
            button->setText(it->second);
            qelvar::StyleCaption(*button, IsPageButton(entry.key) ? qelvar::kLargeCaptionPoints
                                                                  : qelvar::kSmallCaptionPoints);
        }
    } else if (entry.kind == ControlKind::PushButton) {
        if (auto* button = Get<QPushButton>(entry.key))
            button->setText(it->second);
    }
}

void Stage::FillContent(const qelvar::LayoutEntry& entry) {
    const std::string& key = entry.key;
    switch (entry.kind) {
    case ControlKind::Picture:
        if (auto* picture = Get<QLabel>(key))
            picture->setPixmap(Picture(PictureOf(key, view_)));
        break;
    case ControlKind::ComboBox:
    case ControlKind::EditableComboBox: {
        static const std::map<std::string, QString> items = {
            {"CONTROL_XGcombox", "Wave"},
            {"CONTROL_umCombo", "Aurora"},
            {"FUNC_MOUSE_SELECT", "Left button"},
            {"FUNC_MEDIA_SELECT", "Volume down"},
            {"FUNC_FUNCTION_SELECT", "Lock the Windows key"},
            {"FUNC_MACRO_LIST", "Macro 1"}};
        if (auto* combo = Get<QComboBox>(key)) {
            auto it = items.find(key);
            QString item = it == items.end() ? QString() : it->second;
            // The effect shown must agree with the view, so user mode replaces the "Wave" found in
            // the table.
            if (view_ == View::MainUserMode && key == "CONTROL_XGcombox")
                item = QStringLiteral("User mode");
            // Clearing first leaves exactly one item, which Qt then makes the current one. A combo
            // box without a table entry gets a single blank item.
            combo->clear();
            combo->addItem(item);
        }
        break;
    }
    case ControlKind::EditBox: {
        static const std::map<std::string, QString> texts = {{"COLOR_R", "235"},
                                                             {"COLOR_G", "99"},
                                                             {"COLOR_B", "30"},
                                                             {"FUNC_KEY_INPUT", "Caps Lock"},
                                                             {"FUNC_MACRO_CYCLES", "1"}};
        if (auto* edit = Get<QLineEdit>(key)) {
            auto it = texts.find(key);
            edit->setText(it == texts.end() ? QString() : it->second);
            // Read-only stops typing by the user but not setText, so the order of these two calls
            // is free.
            edit->setReadOnly(key == "FUNC_KEY_INPUT");
        }
        break;
    }
    case ControlKind::Slider:
        if (auto* slider = Get<qelvar::CBitmapSlider>(key)) {
            const bool speed = key == "CONTROL_SpeedSlider";
            const QPixmap level =
                Picture(QString::fromStdString(qelvar::LevelPicture(speed ? 8 : 4)));
            slider->AttachPicture(level);
            slider->SetRange(0, 5);
            // Both sample values, 2 for the speed slider and 4 for the others, lie inside the 0 to
            // 5 range set just before.
            slider->SetValue(speed ? 2 : 4);
            slider->SetBitmap(level);
        }
        break;
    case ControlKind::ColourButton:
        if (auto* button = Get<qelvar::CSkinColorBtn>(key))
            button->SetColour(key == "CONTROL_USERjsButton" ? qelvar::MakeBgr(0, 60, 90)
                                                            : qelvar::MakeBgr(255, 130, 0));
        break;
    case ControlKind::ListView:
        // The untyped lookup is enough here, because FillList does its own cast and reports a
        // control that is not a list.
        if (QWidget* list = Widget(key))
            FillList(*list, key);
        break;
    case ControlKind::CheckBox:
        if (auto* check = Get<QCheckBox>(key))
            check->setChecked(key != "FUNC_KEY_RADIO_MOU");
        break;
    case ControlKind::PushButton:
        if (QWidget* button = Widget(key))
            button->setEnabled(false);
        break;
    case ControlKind::Gauge:
        if (auto* gauge = Get<QProgressBar>(key)) {
            gauge->setValue(12);
            // The 12 in the text is plain text, as a lone % is no placeholder for QProgressBar.
            // Change it together with the value above.
            gauge->setFormat(QStringLiteral("Keyboard memory: 12%"));
        }
        break;
    case ControlKind::Notice:
        if (auto* notice = Get<qelvar::TransientNotice>(key))
            notice->Show(QStringLiteral("Your changes have been written to the keyboard."),
                         qelvar::TransientNotice::Kind::kDone);
        break;
    // Captions for these kinds come from FillCaption. Naming them, with no default case, lets the
    // compiler warn when a new control kind is not handled.
    case ControlKind::ImageButton:
    case ControlKind::Label:
        break;
    }
}

// PROGRAM_LIST gets profile rows with check boxes; any other list gets the steps of a recorded
// macro.
void Stage::FillList(QWidget& widget, const std::string& key) {
    auto* list = qobject_cast<QTreeWidget*>(&widget);
    if (!list) {
        Problem(key, "is not a list");
        return;
    }
    // Removes old rows, so filling the same list again does not pile them up.
    list->clear();
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    if (key == "PROGRAM_LIST") {
        list->setHeaderLabels({"Active", "Name", "Path"});
        list->setColumnWidth(0, 60);
        list->setColumnWidth(1, 120);
        const char* names[] = {"Profile 1", "Profile 2", "Profile 3"};
        for (int i = 0; i < 3; ++i) {
            // Passing the list as parent appends the row and gives the list ownership, so nothing
            // is deleted here.
            auto* item = new QTreeWidgetItem(list, {QString(), names[i], "~/.local/share/qelvar/"});
            // Setting a state is also what makes the check box appear, so the unchecked rows need
            // the call too.
            item->setCheckState(0, i == 0 ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    list->setHeaderLabels({"Key", "Action", "Delay (ms)"});
    // A down arrow stands for a key press and an indented up arrow for its release. Qt reads these
    // strings as UTF-8, so the arrows depend on the compiler storing them that way.
    const char* rows[][3] = {{"Left Ctrl", "\u2193", "40"},  {"C", "\u2193", "60"},
                             {"C", "  \u2191", "30"},        {"Left Ctrl", "  \u2191", "120"},
                             {"Right Ctrl", "\u2193", "40"}, {"V", "\u2193", "60"}};
    for (const auto& row : rows)
        new QTreeWidgetItem(list, {row[0], row[1], row[2]});
    // Must follow the loop, since the row has to exist. Index 1 is the second row, the press of C,
    // which is then drawn as the current one.
    list->setCurrentItem(list->topLevelItem(1));
    for (int c = 0; c < 3; ++c)
        list->setColumnWidth(c, 110);
}

} // namespace skinshot
