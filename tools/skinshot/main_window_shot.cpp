// The main window: the program's own window, without device threads or notification area,
// with sample content on top of what it shows by itself.
#include "sample_stage.h"
#include "shots.h"
#include "window_image.h"

#include "app/main_window.h"
#include "skin/skin_colour.h"

#include <QApplication>

#include <algorithm>
#include <set>

namespace skinshot {
namespace {

using qelvar::LayoutEntry;
using qelvar::LayoutReader;

// The lighting panel's controls each lighting view shows (the window hides the others).
std::set<std::string> ShownLightingControls(View view) {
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
    if (view == View::MainLighting)
        add({"CONTROL_XGcombox", "CONTROL_LightStatic", "CONTROL_LightSlider",
             "CONTROL_SpeedStatic", "CONTROL_SpeedSlider", "CONTROL_BLFXStatic2",
             "CONTROL_BLFXLStaPic2", "CONTROL_BLFXRStaPic2", "CONTROL_HXysStatic",
             "CONTROL_HXysButton", "CONTROL_HXsjsStatic", "CONTROL_HXsjsStaPic",
             "CONTROL_JDTStatic"});
    if (view == View::MainUserMode)
        add({"CONTROL_XGcombox", "CONTROL_LightStatic", "CONTROL_LightSlider", "CONTROL_umCombo",
             "CONTROL_USERysStatic", "CONTROL_USERysButton", "CONTROL_USERjsStatic",
             "CONTROL_USERjsButton", "CONTROL_USERgjStatic", "CONTROL_USERgjStaPic1",
             "CONTROL_USERgjStaPic2"});
    return shown;
}

bool IsPanelControl(const LayoutEntry& entry) {
    return entry.reader != LayoutReader::ImageButton && !entry.alwaysHidden;
}

bool IsKeyButton(const std::string& key) {
    return key.rfind("KEY_", 0) == 0 || key.rfind("FUNC_G", 0) == 0;
}

void StageMain(Stage& stage, qelvar::CQelvarDlg& window, View view) {
    qelvar::SkinnedControls& controls = window.Controls();
    const auto& entries = qelvar::MainWindowLayout().entries;
    const auto shown = ShownLightingControls(view);
    const bool lighting = view != View::MainKeys;
    // The key view's panel is the window's own; a lighting view shows its own controls, placed
    // by the view's keys where a control has several.
    if (lighting)
        for (const LayoutEntry& entry : entries)
            if (IsPanelControl(entry))
                if (QWidget* widget = stage.Widget(entry.key))
                    widget->hide();
    for (const LayoutEntry& entry : entries) {
        if (!IsPanelControl(entry) || !shown.count(entry.key))
            continue;
        QWidget* widget = stage.Widget(entry.key);
        if (!widget)
            continue;
        if (lighting) {
            if (widget->objectName() != QString::fromStdString(entry.key))
                controls.Place(entry.controlId, entry.key);
            widget->show();
        }
        stage.FillContent(entry);
    }

    stage.Select("FUNC_PROFILE1");
    stage.Select("FUNC_REPORT4");
    stage.Select("LOCK_NUM");
    window.SetChangesPending(lighting);
    if (!lighting) {
        for (const char* key : {"FUNC_G1", "FUNC_G2", "FUNC_G5", "KEY_011", "KEY_01E", "KEY_01F",
                                "KEY_020", "KEY_03F", "KEY_0DB"})
            stage.Select(key);
        stage.Hover("KEY_025");
        if (auto* pressed = stage.Button("KEY_024"))
            pressed->setDown(true);
        stage.Hover("FUNC_MACRO");
        return;
    }
    // The user mode frames every key in its colour: a rainbow across the keyboard.
    if (view == View::MainUserMode) {
        for (const LayoutEntry& entry : entries) {
            if (!IsKeyButton(entry.key))
                continue;
            if (auto* button = stage.Button(entry.key)) {
                int hue = (button->x() - 30) * 300 / 940;
                button->SetFrame(
                    qelvar::BgrFromColour(QColor::fromHsv(std::clamp(hue, 0, 359), 255, 255)),
                    true);
            }
        }
    }
    stage.Hover("CONTROL_Network");
}

} // namespace

QImage RenderMainWindow(View view, QStringList& errors) {
    qelvar::MainWindowOptions options;
    options.startDeviceThreads = false;
    options.trayAvailable = false;
    options.announceMissingTray = false;
    // The skin as drawn, whatever the size of the screen the pictures are rendered on.
    options.availableArea = QRect(QPoint(0, 0), QSize(1 << 14, 1 << 14));
    qelvar::CQelvarDlg window(options);
    if (!window.OnInitDialog()) {
        errors << QStringLiteral("the main window cannot load its skin");
        return QImage();
    }
    // Without a notification area the window opens itself once events are processed.
    QApplication::processEvents();
    if (!window.isVisible()) {
        errors << QStringLiteral("the main window did not open");
        window.FinishShutdown();
        return QImage();
    }
    Stage stage(window.Controls(), view);
    StageMain(stage, window, view);
    window.setFocus();
    QImage image = WindowImage(window);
    window.FinishShutdown();
    errors << stage.Problems();
    return stage.Problems().isEmpty() ? image : QImage();
}

} // namespace skinshot
