// The lighting panel's effect controls: mode, sliders, direction, colours, colour wheel,
// presets and report rate, the keyboard's own changes, and restoring the defaults.
#include "app/lighting_panel.h"

#include "app/lighting_panel_rules.h"
#include "device/command_protocol.h"
#include "platform/ini_file.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "skin/bitmap_slider.h"
#include "skin/png_button.h"
#include "skin/skin_pictures.h"

#include <QComboBox>
#include <QLineEdit>

namespace qelvar {
namespace {

constexpr const char* kWriteFailedText = "LIGHT_WRITE_FAILED_PROMPT";

// Anything but an exact "1", an empty entry included, counts as off.
bool StoredLightingView() {
    return ReadIniString(SettingsFile(), "KEYCOLOR", "DengCheck", "0") == "1";
}

FieldWrite ColourWrite(Colour c) {
    const auto rgb = ColourBytes(c);
    return {FIELD_COLOUR, {rgb.begin(), rgb.end()}};
}

} // namespace

// ---- The keyboard ---------------------------------------------------------------------------

bool LightingPanel::Written(int result) {
    // Callers change model_ before they write, so after a failure the model is ahead of the
    // keyboard. Reloading it undoes that change, and false tells a caller with steps left, such as
    // ChooseMode, to stop.
    if (result == RESULT_OK)
        return true;
    // The keyboard did not take it: show what it holds, and say so.
    ShowKeyboardState();
    Notify(QString::fromStdString(GetText(kWriteFailedText)));
    return false;
}

void LightingPanel::ShowKeyboardState() {
    writer_.Load();
    Refresh();
}

void LightingPanel::LoadProfile(int profile, bool arrival) {
    // The profile must be set before the load: writer_ works through model_, and the user mode
    // below is loaded for the same profile.
    model_.currentProfile = int(ProfileSlot(profile));
    writer_.Load();
    model_.TakeLightingViewSetting(StoredLightingView(), arrival);
    if (model_.SupportsUserModes()) {
        LoadUserMode(model_.currentProfile, true);
        FillUserModeList();
    }
    Refresh();
}

// Unlike a profile button, this passes arrival as true and afterwards recomputes the base flags.
void LightingPanel::OnKeyboardFound(int activeProfile) {
    LoadProfile(activeProfile, true);
    if (model_.SupportsUserModes())
        RecomputeBaseFlags();
}

void LightingPanel::Reload() {
    writer_.Load();
    model_.TakeLightingViewSetting(StoredLightingView(), false);
    Refresh();
}

void LightingPanel::ShowProfile(int profile) {
    LoadProfile(profile, false);
    SetLightingView(false);
}

// In contrast to ShowProfile, this only sets the profile number before the view goes off; it does
// not call LoadProfile.
void LightingPanel::LeaveViewFor(int activeProfile) {
    model_.currentProfile = int(ProfileSlot(activeProfile));
    SetLightingView(false);
}

// ---- The effect controls --------------------------------------------------------------------

void LightingPanel::ChooseMode(int code) {
    if (auto* list = Get<QComboBox>(IDC_MODE_LIST)) {
        const auto it = std::find(modeTable_.begin(), modeTable_.end(), code);
        if (it != modeTable_.end() && list->currentIndex() != int(it - modeTable_.begin())) {
            // refreshing_ marks the selection as the panel's own, so that it is not taken for a
            // new choice. A code missing from modeTable_ leaves the list as it is.
            refreshing_ = true;
            list->setCurrentIndex(int(it - modeTable_.begin()));
            refreshing_ = false;
        }
    }
    ClearKeyFrames();
    // An unknown code ends as mode 0 with nothing written: for 19, ModeChoiceWrites returns no
    // fields, the write is skipped, and ApplyMode(0, true) still runs.
    const int mode = IsKnownLightingMode(code) ? code : 0;
    model_.fields.mode = uint8_t(mode);
    ShowDirection();
    const std::vector<FieldWrite> writes = ModeChoiceWrites(code, model_.fields.multicolour);
    // After a refused write, Written has already shown the keyboard's mode again; going on would
    // set the controls up for the refused one.
    if (!writes.empty() && !Written(writer_.WriteFields(writes)))
        return;
    ApplyMode(mode, true);
}

// `stored` refers to the model field itself, so assigning it updates the model before the write.
// The slider and its picture are set even when the value is unchanged, but then nothing is sent.
void LightingPanel::SetSliderLevel(int sliderId, int position, int value, int picture,
                                   uint8_t field, uint8_t& stored) {
    if (auto* slider = Get<CBitmapSlider>(sliderId)) {
        slider->SetValue(position);
        slider->SetBitmap(Picture(LevelPicture(picture)));
    }
    if (value == stored)
        return;
    stored = uint8_t(value);
    Written(writer_.WriteField(field, uint8_t(value)));
}

void LightingPanel::SetBrightnessPosition(int position) {
    position = std::clamp(position, 0, kSliderMax);
    const int value = BrightnessOfPosition(position);
    SetSliderLevel(IDC_BRIGHTNESS, position, value, BrightnessPicture(value), FIELD_BRIGHTNESS,
                   model_.fields.brightness);
}

void LightingPanel::SetSpeedPosition(int position) {
    // Speed runs against the slider: position 1 gives speed 4 and asks for picture 7, while
    // position 5 gives speed 0 and asks for picture 11.
    position = std::clamp(position, 0, kSliderMax);
    SetSliderLevel(IDC_SPEED, position, SpeedOfPosition(position), SpeedPictureOfPosition(position),
                   FIELD_SPEED, model_.fields.speed);
}

void LightingPanel::SetDirection(uint8_t direction) {
    model_.fields.direction = direction;
    ShowDirection();
    Written(writer_.WriteField(FIELD_DIRECTION, direction));
}

void LightingPanel::ChooseMainColour(Colour colour, bool groupF) {
    model_.fields.multicolour = false;
    model_.fields.colourChosen = model_.fields.colourShown = colour;
    if (groupF)
        model_.fields.mode7Option = 0;
    ShowColours();
    // The cleared switch and the new colour go out in one call, so a single result covers both.
    Written(writer_.WriteFields({{FIELD_MULTICOLOUR, {0}}, ColourWrite(colour)}));
}

void LightingPanel::ToggleMulticolour(bool groupF) {
    model_.fields.multicolour = !model_.fields.multicolour;
    if (groupF)
        model_.fields.mode7Option = model_.fields.mode7Option ? 0 : 1;
    ShowColours();
    Written(writer_.WriteField(FIELD_MULTICOLOUR, model_.fields.multicolour ? 1 : 0));
}

void LightingPanel::ChoosePresetColour(int preset) {
    // A number out of range is ignored, not clamped as in SetReportRate: the model keeps its
    // preset and nothing is sent.
    if (preset < 0 || preset >= kPresetColourCount)
        return;
    model_.fields.presetColour = uint8_t(preset);
    ShowPresetColours();
    Written(writer_.WriteField(FIELD_PRESET_COLOUR, uint8_t(preset)));
}

void LightingPanel::ChooseColourPreset(int n) {
    const Colour colour = ColourPreset(n);
    const auto rgb = ColourBytes(colour);
    // The boxes have consecutive ids from IDC_COLOUR_R, in the order of the bytes: preset 0 fills
    // in 235, 99 and 30.
    for (int i = 0; i < 3; ++i)
        if (auto* box = Get<QLineEdit>(IDC_COLOUR_R + i))
            box->setText(QString::number(rgb[size_t(i)]));
    // The preset is the main colour from now on, as the keyboard shows it.
    model_.fields.multicolour = false;
    model_.fields.colourChosen = model_.fields.colourShown = colour;
    ShowColours();
    Written(writer_.WriteFields({{FIELD_MULTICOLOUR, {0}}, ColourWrite(colour)}));
}

void LightingPanel::SetReportRate(int rate) {
    rate = std::clamp(rate, 0, int(kMaxReportRate));
    model_.fields.reportRate = uint8_t(rate);
    ShowReportRate();
    Written(writer_.WriteField(FIELD_REPORT_RATE, uint8_t(rate)));
}

void LightingPanel::RestoreDefaults() {
    if (!model_.lightingView)
        return;
    // This comes before the defaults are set, because a failed write in ChooseMode reloads model_
    // and would overwrite them.
    ChooseMode(1);
    LightingFields& f = model_.fields;
    f.brightness = 4;
    f.speed = 2;
    f.direction = kDirectionSecond;
    f.colourChosen = f.colourShown = f.colour2 = f.colour3 = kWhite;
    f.multicolour = f.colour2Multicolour = f.colour3Multicolour = true;
    f.mode7Option = 1;
    f.reportRate = 0;
    // Under refreshing_ the moved controls report no change, so the defaults are not sent one by
    // one; WriteReset at the end covers the record.
    refreshing_ = true;
    ShowSliders();
    ShowDirection();
    ShowColours();
    ShowReportRate();
    refreshing_ = false;
    if (model_.SupportsUserModes()) {
        const UserModeFile file = FileOf(model_.currentProfile);
        // The template is copied first so that LoadUserMode reads the new file. The load runs
        // whatever FileWritten returns.
        FileWritten(file.CopyFrom(GetProgramPaths().userModeTemplate), file);
        LoadUserMode(model_.currentProfile, true);
        FillUserModeList();
        ShowUserModeControls();
    }
    Written(writer_.WriteReset());
}

} // namespace qelvar
