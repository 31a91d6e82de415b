// The lighting panel: its controls, texts and pictures, showing the model, the lighting view
// and the notice.
#include "app/lighting_panel.h"

#include "app/lighting_panel_rules.h"
#include "platform/ini_file.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "profiles/config_transfer.h"
#include "skin/bitmap_slider.h"
#include "skin/clickable_picture.h"
#include "skin/frame_layer.h"
#include "skin/png_button.h"
#include "skin/skin_color_button.h"
#include "skin/skin_pictures.h"
#include "skin/skin_style.h"
#include "skin/skinned_controls.h"
#include "skin/transient_notice.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace qelvar {
namespace {

constexpr const char* kViewSection = "KEYCOLOR";
constexpr const char* kViewKey = "DengCheck";
constexpr int kNoticeHeight = 44;

// Every control of the panel: the mode controls, the always-shown switch, report-rate group,
// colour values and presets, and the groups that are placed but never shown.
std::vector<int> PanelControls() {
    // An id that occurs twice in this list does no harm, because AdoptControls skips the ids it
    // already holds.
    std::vector<int> ids = ModeControls();
    for (int id : {int(IDC_LIGHT_VIEW_LABEL), int(IDC_LIGHT_VIEW), int(IDC_REPORT_LABEL),
                   int(IDC_RGB_LABEL), 1157, int(IDC_HIDDEN_COLOUR)})
        ids.push_back(id);
    for (int id : kReportRateButtons)
        ids.push_back(id);
    for (int i = 0; i < 3; ++i)
        ids.push_back(IDC_COLOUR_R + i);
    for (int n = 0; n < kColourPresetButtons; ++n)
        ids.push_back(IDC_COLOUR_PRESET1 + n);
    for (int id = 1180; id <= 1184; ++id)
        ids.push_back(id);
    for (int id = 1186; id <= 1193; ++id)
        ids.push_back(id);
    return ids;
}

// The labels and their texts of section LIGHT.
const std::pair<int, const char*> kLightLabels[] = {
    {IDC_REPORT_LABEL, "Usb"},         {IDC_LIGHT_VIEW_LABEL, "Deng"},
    {IDC_BRIGHTNESS_LABEL, "Light"},   {IDC_DIRECTION_LABEL, "FX"},
    {IDC_SPEED_LABEL, "Speed"},        {IDC_F_COLOUR_LABEL, "Color"},
    {IDC_H_COLOUR_LABEL, "Color"},     {IDC_PAINT_COLOUR_LABEL, "Color"},
    {IDC_BASE_COLOUR_LABEL, "JColor"}, {IDC_H_MULTI_LABEL, "DC"},
    {IDC_F_MULTI_LABEL, "DC"},         {IDC_TOOL_LABEL, "Tool"}};

} // namespace

// AdoptControls has to come first: the later steps find their widgets in controls_ and take scale
// and density from skinControls_. The sliders and the report rate are not shown here but by
// Refresh.
LightingPanel::LightingPanel(QWidget& window, SkinnedControls& controls,
                             std::vector<KeyButtonSlot> keys, const QPixmap& backdrop,
                             LightingPanelHost& host, ColourChooser& chooser)
    : QWidget(&window), window_(window), host_(host), keys_(std::move(keys)),
      skinFile_(controls.SkinFile()) {
    setObjectName(QStringLiteral("LightingPanel"));
    AdoptControls(controls);
    StyleControls();

    std::vector<KeyPlace> places;
    std::vector<QRect> rects;
    // Both lists are filled in step, so entry n of places and entry n of rects belong to the same
    // key. Keys without a button or outside the preview are left out of both.
    for (const KeyButtonSlot& key : keys_) {
        if (!key.previewed || !key.button)
            continue;
        const QRect g = key.button->geometry();
        places.push_back({key.buttonId, g.x(), g.y(), g.width(), g.height()});
        rects.push_back(g);
    }
    previewLayout_ = BuildPreviewLayout(places);
    previewFrames_ = new FrameLayer(&window);
    previewFrames_->setObjectName(QStringLiteral("PreviewFrames"));
    previewFrames_->SetPlaces(rects, backdrop);

    previewTimer_ = new QTimer(this);
    // At 50 ms the preview gets at most about 20 ticks a second. The timer is only set up here,
    // not started.
    previewTimer_->setInterval(50);
    connect(previewTimer_, &QTimer::timeout, this, &LightingPanel::PreviewTick);

    notice_ = new TransientNotice(this);
    notice_->setObjectName(QStringLiteral("LightingNotice"));
    connect(notice_, &TransientNotice::shown, this, &LightingPanel::noticeShown);

    ConnectControls();
    SetColourChooser(chooser);
    HideModeControls();
    SetPicture(IDC_LIGHT_VIEW, ViewSwitchPicture(false));
    for (int n = 0; n < kColourPresetButtons; ++n)
        SetPicture(IDC_COLOUR_PRESET1 + n, ColourPresetPicture(n + 1));
    ShowDirection();
    ShowPresetColours();
    ShowUserModeControls();
    // Lets eventFilter see when the window is shown, hidden or minimised, which the preview timer
    // depends on.
    window_.installEventFilter(this);
}

LightingPanel::~LightingPanel() = default;

// Works in two passes: the first unites the rectangles of all the panel's controls, the second
// moves the controls into the panel. Positions are then relative to the panel's corner, so each
// control keeps its place in the window: with the area at (600, 40), a control at (620, 90) goes
// to (20, 50).
void LightingPanel::AdoptControls(SkinnedControls& controls) {
    // The panel covers its controls wherever the layout may put them.
    QRect area;
    const std::vector<int> ids = PanelControls();
    for (const LayoutEntry& entry : MainWindowLayout().entries) {
        if (std::find(ids.begin(), ids.end(), entry.controlId) == ids.end())
            continue;
        const LayoutKey k = controls.Geometry(entry.key);
        if (k.IsUnused())
            continue;
        area |= QRect(k.x, k.y, k.w, k.h);
        if (QWidget* w = controls.Widget(entry.controlId))
            area |= w->geometry();
    }
    setGeometry(area);
    for (int id : ids) {
        QWidget* w = controls.Widget(id);
        // A repeated id must be skipped: its geometry is already relative to the panel, and a
        // second pass would shift it by the panel's corner again.
        if (!w || controls_.count(id))
            continue;
        const QRect g = w->geometry();
        // setParent hides a widget, so its state is read before and restored after. isHidden is
        // asked because isVisible is also false for every child of a window that is not on screen
        // yet.
        const bool shown = !w->isHidden();
        w->setParent(this);
        w->setGeometry(g.translated(-area.topLeft()));
        w->setVisible(shown);
        controls_[id] = w;
    }
    // Only the address is kept, so the skinned controls have to outlive their use by Place and
    // Picture.
    skinControls_ = &controls;
}

void LightingPanel::StyleControls() {
    // The edit fields and lists take the skin's style sheet, each on its own: a sheet on the
    // whole panel would give each of its forty controls a style pass of its own, though only
    // these few draw anything the sheet styles. The labels take the skin's colours.
    const QString sheet = SkinFieldStyleSheet();
    for (const auto& [id, control] : controls_) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))
            control->setStyleSheet(sheet);
        else if (auto* label = qobject_cast<QLabel*>(control))
            UseSkinLabelColours(*label);
    }
}

const QPixmap& LightingPanel::Picture(const std::string& name) {
    // Read when first shown: most of the panel's pictures belong to effects not chosen yet.
    auto it = pictures_.find(name);
    // Whatever the read gives is stored under the name, so a file that cannot be read is not tried
    // again at each display.
    if (it == pictures_.end()) {
        const QDir skins(QString::fromStdString(GetProgramPaths().skinFolder));
        // At the window's scale and density, as the controls that show them.
        const PictureDensity density = skinControls_
                                           ? skinControls_->Density()
                                           : PictureDensity{1.0, window_.devicePixelRatioF()};
        it = pictures_
                 .emplace(name, QPixmap::fromImage(ReadSkinPicture(
                                    skins.filePath(QString::fromStdString(name)), density)))
                 .first;
    }
    return it->second;
}

// Null for an id that AdoptControls found no widget for, so callers test the result before using
// it.
QWidget* LightingPanel::Control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void LightingPanel::Place(int id, const std::string& key) {
    if (skinControls_)
        skinControls_->Place(id, key);
}

// An id without a label is passed over, so callers need not check which controls the skin
// supplies.
void LightingPanel::SetPicture(int id, const std::string& picture) {
    if (auto* label = Get<QLabel>(id))
        label->setPixmap(Picture(picture));
}

void LightingPanel::ConnectControls() {
    if (auto* list = Get<QComboBox>(IDC_MODE_LIST)) {
        list->installEventFilter(this); // the arrow keys do not step through the modes
        // Filling the list in FillModeList changes its current index and so sends this signal too.
        // refreshing_ keeps that from being taken for a choice by the user, and an item of -1
        // means that nothing is selected.
        connect(list, &QComboBox::currentIndexChanged, this, [this](int item) {
            if (!refreshing_ && item >= 0 && size_t(item) < modeTable_.size())
                ChooseMode(modeTable_[size_t(item)]);
        });
    }
    for (int id : {int(IDC_BRIGHTNESS), int(IDC_SPEED)}) {
        auto* slider = Get<CBitmapSlider>(id);
        if (!slider)
            continue;
        slider->AttachPicture(Picture(LevelPicture(0)));
        slider->SetScale(skinControls_ ? skinControls_->Scale() : 1.0);
        slider->SetRange(0, kSliderMax);
        slider->SetPageSize(kSliderPage);
        // Both sliders share this handler, and the control id sent with the position tells them
        // apart.
        connect(slider, &CBitmapSlider::valueReported, this, [this](int control, int position) {
            if (control == IDC_BRIGHTNESS)
                SetBrightnessPosition(position);
            else
                SetSpeedPosition(position);
        });
    }
    auto onClick = [this](int id, auto handler) {
        if (auto* picture = Get<ClickablePicture>(id))
            connect(picture, &ClickablePicture::clicked, this, handler);
    };
    onClick(IDC_LIGHT_VIEW, [this] { SetLightingView(!model_.lightingView); });
    onClick(IDC_DIRECTION_A, [this] { SetDirection(kDirectionFirst); });
    onClick(IDC_DIRECTION_B, [this] { SetDirection(kDirectionSecond); });
    onClick(IDC_H_MULTI, [this] { ToggleMulticolour(false); });
    onClick(IDC_F_MULTI, [this] { ToggleMulticolour(true); });
    // Relies on the preset controls having consecutive ids in the order of the colours. p is
    // captured by value, because the loop variable is gone when the click comes.
    for (int p = 0; p < kPresetColourCount; ++p)
        onClick(IDC_PRESET_RED + p, [this, p] { ChoosePresetColour(p); });
    for (int n = 0; n < kColourPresetButtons; ++n)
        onClick(IDC_COLOUR_PRESET1 + n, [this, n] { ChooseColourPreset(n); });
    onClick(IDC_TOOL_PAINT, [this] { ChooseTool(kToolPaintColour); });
    onClick(IDC_TOOL_BASE, [this] { ChooseTool(kToolBaseColour); });

    // Sets up one colour button and passes its colour to the handler. The flag that comes with the
    // signal is dropped, so the handlers treat both its values alike.
    auto onColour = [this](int id, auto handler) {
        auto* button = Get<CSkinColorBtn>(id);
        if (!button)
            return;
        button->SetAutomaticColour(kWhite);
        button->SetOtherText(QStringLiteral("other"));
        button->SetColumns(10);
        connect(button, &CSkinColorBtn::colourChosen, this,
                [handler](uint32_t colour, bool) { handler(Colour(colour)); });
    };
    // The flag is true for the F control and false for the H control, as with ToggleMulticolour
    // above.
    onColour(IDC_H_COLOUR, [this](Colour c) { ChooseMainColour(c, false); });
    onColour(IDC_F_COLOUR, [this](Colour c) { ChooseMainColour(c, true); });
    onColour(IDC_PAINT_COLOUR, [this](Colour c) { ChoosePaintColour(c); });
    onColour(IDC_BASE_COLOUR, [this](Colour c) { ChooseBaseColour(c); });

    for (int r = 0; r < int(kReportRateButtons.size()); ++r)
        if (auto* button = Get<CPngButton>(kReportRateButtons[size_t(r)]))
            connect(button, &QAbstractButton::clicked, this, [this, r] { SetReportRate(r); });

    for (int i = 0; i < 3; ++i) {
        auto* box = Get<QLineEdit>(IDC_COLOUR_R + i);
        if (!box)
            continue;
        // Limits the form only: up to three digits, so an empty field and 999 both pass. The limit
        // on the value is left to ClampedColourText below.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), box));
        // The corrected text comes through this handler once more and ends there, as soon as
        // ClampedColourText has nothing left to change.
        connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            if (auto clamped = ClampedColourText(text.toStdString()))
                box->setText(QString::fromStdString(*clamped));
        });
    }

    if (auto* modes = Get<QComboBox>(IDC_USER_MODES)) {
        // Without NoInsert, pressing Enter in the edit field would add the typed text as a new
        // item; here typing renames the chosen mode instead.
        modes->setInsertPolicy(QComboBox::NoInsert);
        connect(modes, &QComboBox::currentIndexChanged, this, [this](int item) {
            if (!refreshing_ && item >= 0)
                ChooseUserMode(item);
        });
        // lineEdit is null when the list is not editable. textEdited is sent for typing but not
        // for text set by the program, so this handler needs no refreshing_ test.
        if (QLineEdit* edit = modes->lineEdit())
            connect(edit, &QLineEdit::textEdited, this,
                    [this](const QString& text) { RenameUserMode(text.toStdString()); });
    }
}

void LightingPanel::SetColourChooser(ColourChooser& chooser) {
    for (int id :
         {int(IDC_H_COLOUR), int(IDC_F_COLOUR), int(IDC_PAINT_COLOUR), int(IDC_BASE_COLOUR)})
        if (auto* button = Get<CSkinColorBtn>(id))
            button->SetColourChooser(&chooser);
}

// Watches two objects: the window, for events that affect the preview timer, and the mode list,
// for its arrow keys. Window events are only observed and go on to the window.
bool LightingPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        const QEvent::Type t = event->type();
        // A filter runs before the window has handled the event, so its visibility may still be
        // the old one. The zero timer puts the update off until the event loop runs again, and
        // with this as its context it is dropped if the panel is destroyed first.
        if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::WindowStateChange)
            QTimer::singleShot(0, this, [this] { UpdatePreviewTimer(); });
        return false;
    }
    if (watched == Control(IDC_MODE_LIST) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // Press and release are both swallowed, so the list never sees half of a keystroke. Other
        // keys reach it as usual.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LightingPanel::ApplyLanguage(int index) {
    languageIndex_ = index;
    for (const auto& [id, key] : kLightLabels)
        if (auto* label = Get<QLabel>(id))
            label->setText(QString::fromStdString(GetLightText(key, index)));
    if (auto* rgb = Get<QLabel>(IDC_RGB_LABEL))
        rgb->setText(QStringLiteral("RGB"));
    // The mode names depend on the language, so the list is built anew and the selection is taken
    // from the model again; the guard keeps this from choosing a mode.
    refreshing_ = true;
    FillModeList();
    refreshing_ = false;
}

// ---- Showing the model ------------------------------------------------------------------

void LightingPanel::FillModeList() {
    auto* list = Get<QComboBox>(IDC_MODE_LIST);
    // Row n of the list stands for modeTable_[n], and ChosenMode and the list's handler rely on
    // it, so the two are rebuilt together. If the table held 2, 5 and 9, mode 5 would select row
    // 1.
    modeTable_ = model_.SupportedModes();
    if (!list)
        return;
    list->clear();
    for (uint8_t code : modeTable_)
        list->addItem(QString::fromStdString(GetModeText(std::to_string(code), languageIndex_)));
    const auto it = std::find(modeTable_.begin(), modeTable_.end(), model_.fields.mode);
    // A mode that is not in the table leaves the list without a selection instead of pointing at a
    // wrong one.
    list->setCurrentIndex(it == modeTable_.end() ? -1 : int(it - modeTable_.begin()));
}

// Reads the list and not the model. Gives 0 when there is no list, nothing is selected or the row
// has no entry in modeTable_.
int LightingPanel::ChosenMode() const {
    const auto* list = Get<QComboBox>(IDC_MODE_LIST);
    const int item = list ? list->currentIndex() : -1;
    return item >= 0 && size_t(item) < modeTable_.size() ? modeTable_[size_t(item)] : 0;
}

// Brightness is used as the slider position directly, while speed goes through SpeedPosition
// first. Each slider also gets the picture that matches its level, so position and picture have to
// be set together.
void LightingPanel::ShowSliders() {
    const LightingFields& f = model_.fields;
    if (auto* slider = Get<CBitmapSlider>(IDC_BRIGHTNESS)) {
        slider->SetValue(f.brightness);
        slider->SetBitmap(Picture(LevelPicture(BrightnessPicture(f.brightness))));
    }
    if (auto* slider = Get<CBitmapSlider>(IDC_SPEED)) {
        slider->SetValue(SpeedPosition(f.speed));
        slider->SetBitmap(Picture(LevelPicture(SpeedPicture(f.speed))));
    }
}

// The H and F controls show the same two model fields, so both are updated whichever of them the
// mode shows.
void LightingPanel::ShowColours() {
    for (int id : {int(IDC_H_COLOUR), int(IDC_F_COLOUR), int(IDC_HIDDEN_COLOUR)})
        if (auto* button = Get<CSkinColorBtn>(id))
            button->SetColour(model_.fields.colourShown);
    SetPicture(IDC_H_MULTI, MulticolourPicture(model_.fields.multicolour));
    SetPicture(IDC_F_MULTI, MulticolourPicture(model_.fields.multicolour));
}

// Pictures and places both depend on the mode: the suffix picks the layout entry, and the label
// moves along with its two pictures. It therefore has to run again after each change of mode, not
// just of direction.
void LightingPanel::ShowDirection() {
    const int mode = model_.fields.mode;
    const auto [a, b] = DirectionPictures(mode, model_.fields.direction);
    SetPicture(IDC_DIRECTION_A, a);
    SetPicture(IDC_DIRECTION_B, b);
    const std::string suffix = DirectionLayoutSuffix(mode);
    Place(IDC_DIRECTION_LABEL, "CONTROL_BLFXStatic" + suffix);
    Place(IDC_DIRECTION_A, "CONTROL_BLFXLStaPic" + suffix);
    Place(IDC_DIRECTION_B, "CONTROL_BLFXRStaPic" + suffix);
}

// A value outside the known presets is shown as the first one; the model itself is not corrected.
void LightingPanel::ShowPresetColours() {
    const int chosen =
        model_.fields.presetColour < kPresetColourCount ? model_.fields.presetColour : 0;
    for (int p = 0; p < kPresetColourCount; ++p)
        SetPicture(IDC_PRESET_RED + p, PresetColourPicture(p, p == chosen));
}

// Goes through all the buttons, so the earlier choice is cleared as the new one is set. A rate
// that matches no button leaves them all unselected.
void LightingPanel::ShowReportRate() {
    for (int r = 0; r < int(kReportRateButtons.size()); ++r)
        if (auto* button = Get<CPngButton>(kReportRateButtons[size_t(r)]))
            button->SetSelected(r == model_.fields.reportRate, true);
}

void LightingPanel::ShowUserModeControls() {
    const UserModeSettings& s = model_.userMode;
    if (auto* paint = Get<CSkinColorBtn>(IDC_PAINT_COLOUR))
        paint->SetColour(s.paintColour);
    if (auto* base = Get<CSkinColorBtn>(IDC_BASE_COLOUR))
        base->SetColour(s.baseColour);
    SetPicture(IDC_TOOL_PAINT, ToolPicture(kToolPaintColour, s.tool == kToolPaintColour));
    SetPicture(IDC_TOOL_BASE, ToolPicture(kToolBaseColour, s.tool == kToolBaseColour));
}

void LightingPanel::HideModeControls() {
    for (int id : ModeControls())
        if (QWidget* w = Control(id))
            w->hide();
}

// Touches just the controls from ModeControls; the report rate and the view switch stay as they
// are in every mode.
void LightingPanel::ShowControlsOfMode() {
    const std::vector<int> shown = ControlsShownFor(model_.fields.mode);
    for (int id : ModeControls())
        if (QWidget* w = Control(id))
            w->setVisible(std::find(shown.begin(), shown.end(), id) != shown.end());
}

// Brings every control in line with the model. The guard covers the updates that could look like
// input from the user, and ApplyMode follows once they are done.
void LightingPanel::Refresh() {
    refreshing_ = true;
    FillModeList();
    ShowReportRate();
    ShowSliders();
    ShowColours();
    ShowPresetColours();
    ShowDirection();
    ShowUserModeControls();
    SetPicture(IDC_LIGHT_VIEW, ViewSwitchPicture(model_.lightingView));
    refreshing_ = false;
    // The comparison is made before ApplyMode overwrites shownMode_. A refresh that leaves the
    // mode as it was, say after a change of brightness, lets a running animation go on.
    ApplyMode(model_.fields.mode, model_.fields.mode != shownMode_);
}

// Shows the controls of a mode (in the lighting view) and what the keys show in it.
void LightingPanel::ApplyMode(int mode, bool restartPreview) {
    // Recorded even while the view is off. Nothing is missed by that, because SetLightingView asks
    // for a restart itself when it turns the view on.
    shownMode_ = mode;
    if (!model_.lightingView) {
        HideModeControls();
        UpdatePreviewTimer();
        return;
    }
    ShowControlsOfMode();
    // Only an animated preview of an unchanged mode is left running. The other kinds do not redraw
    // themselves tick by tick, so they are cleared and built anew each time to pick up changed
    // settings.
    if (restartPreview || PreviewKindOf(mode) != PreviewKind::Animated) {
        ClearKeyFrames();
        RestartPreview();
    }
    // Has to follow the clearing above, which would wipe the painted colours.
    if (PreviewKindOf(mode) == PreviewKind::KeyColours)
        PaintKeyColours();
    UpdatePreviewTimer();
}

// ---- The lighting view ------------------------------------------------------------------

void LightingPanel::StoreLightingView(bool on) {
    WriteIniString(SettingsFile(), kViewSection, kViewKey, on ? "1" : "0");
}

// Turning the view on first asks for a switch to the active profile, and nothing has changed yet
// if that is refused. Turning it off cannot be refused and gives the keys back to their
// assignments.
void LightingPanel::SetLightingView(bool on) {
    if (on == model_.lightingView)
        return;
    if (on) {
        if (!SwitchProfile(GetActiveProfile()))
            return; // refused: the view stays off
        // Set before ApplyMode, which would otherwise take the view for off and hide the mode's
        // controls.
        model_.lightingView = true;
        StoreLightingView(true);
        SetPicture(IDC_LIGHT_VIEW, ViewSwitchPicture(true));
        ClearKeyFrames();
        ShowUserModeControls();
        ApplyMode(model_.fields.mode, true);
        return;
    }
    model_.lightingView = false;
    StoreLightingView(false);
    SetPicture(IDC_LIGHT_VIEW, ViewSwitchPicture(false));
    // The frames go before the assignments are shown, so that no colours of the preview remain on
    // the keys.
    ClearKeyFrames();
    host_.ShowKeyAssignments();
    HideModeControls();
    UpdatePreviewTimer();
}

// ---- Notices ------------------------------------------------------------------------------

void LightingPanel::Notify(const QString& text) {
    // Over the colour values and presets, which every mode shows and no notice needs.
    QRect area(0, 0, width(), kNoticeHeight);
    const QWidget* top = Control(IDC_RGB_LABEL);
    const QWidget* bottom = Control(IDC_COLOUR_PRESET1);
    // Leaves a margin of 4 pixels above and below: with the label at y 200 and the preset's bottom
    // at 259, the area starts at 196, is 68 high and ends at 263. If either control is missing, or
    // the preset does not end below the label's top, the strip along the panel's top edge is used.
    if (top && bottom && bottom->geometry().bottom() > top->y())
        area = QRect(0, top->y() - 4, width(), bottom->geometry().bottom() - top->y() + 9);
    notice_->Show(text, TransientNotice::Kind::kFailed, area);
}

QString LightingPanel::Notice() const {
    return notice_->Shown();
}

} // namespace qelvar
