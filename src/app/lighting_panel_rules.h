// The lighting panel's rules that need no widget: which controls each lighting mode shows, the
// writes of a mode choice, the direction pictures and layout keys of each mode group, the
// slider positions, levels and pictures, the colour presets and the colour value boxes.
#pragma once

#include "model/lighting_writer.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qelvar {

// Control ids of the lighting panel (the main window's dialog template).
enum LightingControl : int {
    IDC_LIGHT_VIEW_LABEL = 1171,
    IDC_LIGHT_VIEW = 1167,
    IDC_MODE_LIST = 1146,
    IDC_BRIGHTNESS_LABEL = 1172,
    IDC_BRIGHTNESS = 1178,
    IDC_SPEED_LABEL = 1166,
    IDC_SPEED = 1179,
    IDC_DIRECTION_LABEL = 1148,
    IDC_DIRECTION_A = 1149,
    IDC_DIRECTION_B = 1150,
    IDC_H_COLOUR_LABEL = 1154,
    IDC_H_COLOUR = 1155,
    IDC_H_MULTI_LABEL = 1173,
    IDC_H_MULTI = 1156,
    IDC_F_COLOUR_LABEL = 1151,
    IDC_F_COLOUR = 1152,
    IDC_F_MULTI_LABEL = 1176,
    IDC_F_MULTI = 1175,
    IDC_HIDDEN_COLOUR = 1158,
    IDC_PRESET_RED = 1194, // ..1197: red, yellow, green, blue
    IDC_PAINT_COLOUR_LABEL = 1159,
    IDC_PAINT_COLOUR = 1160,
    IDC_BASE_COLOUR_LABEL = 1161,
    IDC_BASE_COLOUR = 1162,
    IDC_TOOL_LABEL = 1163,
    IDC_TOOL_PAINT = 1164,
    IDC_TOOL_BASE = 1165,
    IDC_USER_MODES = 1198,
    IDC_REPORT_LABEL = 1204,
    IDC_RGB_LABEL = 1207,
    IDC_COLOUR_R = 1208,       // ..1210: R, G, B
    IDC_COLOUR_PRESET1 = 1211, // ..1218
    IDC_REPORT_RATE1 = 1147,
};
constexpr std::array<int, 4> kReportRateButtons = {1147, 1168, 1169, 1170};
constexpr int kColourPresetButtons = 8;

// The controls the mode table can show; all of them are hidden while the lighting view is off.
const std::vector<int>& ModeControls();
// Those the mode shows in the lighting view; none for a code outside the table (such as 19).
std::vector<int> ControlsShownFor(int mode);
// Whether the panel knows the mode (1..18 and 20).
bool IsKnownLightingMode(int mode);

// The record fields a choice of mode writes, in one frame: the mode (and for the modes with
// the colour wheel switch, the switch); nothing for an unknown mode.
std::vector<FieldWrite> ModeChoiceWrites(int mode, bool multicolour);

// The direction pictures A and B for a mode and direction (255 first, anything else second).
std::pair<std::string, std::string> DirectionPictures(int mode, uint8_t direction);
// The layout-key suffix of the direction group: "2" for modes 1..3, "3" for mode 12.
std::string DirectionLayoutSuffix(int mode);

// The sliders: range 0..5; brightness value = position and level picture = value; speed value
// = 5 - position and level picture 6 + position. Shown from a record: brightness at its value,
// speed at position 5 - speed (within 0..5) with level picture 11 - speed, so that a speed set
// with the slider comes back at the position and picture it was set with.
constexpr int kSliderMax = 5;
constexpr int kSliderPage = 10;
int BrightnessOfPosition(int position);
int SpeedOfPosition(int position);
int BrightnessPicture(int brightness);
int SpeedPictureOfPosition(int position);
int SpeedPosition(int speed);
int SpeedPicture(int speed);

// The switch pictures (lighting view, colour wheel) and the tool and preset-colour pictures.
std::string ViewSwitchPicture(bool on);
std::string MulticolourPicture(bool on);
std::string ToolPicture(int tool, bool chosen);
std::string PresetColourPicture(int preset, bool chosen); // preset 0..3

// The eight colour presets.
Colour ColourPreset(int n); // n = 0..7

// A colour value box after an edit: "255" for a decimal value of 256 or more, else nothing
// (the text stays).
std::optional<std::string> ClampedColourText(const std::string& text);

} // namespace qelvar
