/*
 * Answers the panel's questions about a mode, slider position or colour from fixed tables and
 * small formulas, with no widget and no state that changes. One table of control groups decides
 * both what a mode shows and whether it is known at all; two separate sets decide which fields its
 * choice writes. A new mode therefore has to be entered in the table and in one of the sets. Most
 * lookups clamp their index, so a bad number gives the nearest entry.
 */
#include "app/lighting_panel_rules.h"

#include "skin/skin_pictures.h"

#include <algorithm>
#include <set>

namespace qelvar {
namespace {

// The groups of the mode table, each with its controls and the modes that show it.
struct ControlGroup {
    std::vector<int> controls;
    std::set<int> modes;
};

// The first group has a second role: IsKnownLightingMode takes its modes as the list of known
// ones, so it must stay in front and hold every mode that any other group names.
const std::vector<ControlGroup>& Groups() {
    static const std::vector<ControlGroup> groups = {
        {{IDC_MODE_LIST, IDC_BRIGHTNESS_LABEL, IDC_BRIGHTNESS},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}},
        {{IDC_SPEED_LABEL, IDC_SPEED}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{IDC_DIRECTION_LABEL, IDC_DIRECTION_A, IDC_DIRECTION_B}, {1, 2, 3, 12, 18}},
        {{IDC_H_COLOUR_LABEL, IDC_H_COLOUR, IDC_H_MULTI_LABEL, IDC_H_MULTI},
         {1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 15}},
        {{IDC_F_COLOUR_LABEL, IDC_F_COLOUR, IDC_F_MULTI_LABEL, IDC_F_MULTI}, {6, 16}},
        {{IDC_PRESET_RED, IDC_PRESET_RED + 1, IDC_PRESET_RED + 2, IDC_PRESET_RED + 3}, {17}},
        {{IDC_PAINT_COLOUR_LABEL, IDC_PAINT_COLOUR, IDC_BASE_COLOUR_LABEL, IDC_BASE_COLOUR,
          IDC_TOOL_LABEL, IDC_TOOL_PAINT, IDC_TOOL_BASE, IDC_USER_MODES},
         {kUserLightingMode}},
    };
    return groups;
}

// Modes whose choice also writes the colour wheel switch.
const std::set<int> kModesWithWheelSwitch = {1, 2, 3, 5, 7, 8, 9, 13, 14, 15};
// A mode belongs in this set or in the one above. In neither, its choice writes nothing, even if
// Groups() shows controls for it.
const std::set<int> kModesAlone = {4, 6, 10, 11, 12, 16, 17, 18, kUserLightingMode};

// Indexed by preset; PresetColourPicture adds the ending, so preset 2 gives "lvok.bmp" when chosen
// and "lv.bmp" otherwise.
const char* const kPresetPictures[kPresetColourCount] = {"hong", "huang", "lv", "lan"};

const Colour kColourPresets[kColourPresetButtons] = {
    MakeColour(235, 99, 30), MakeColour(255, 0, 0),   MakeColour(0, 126, 255),
    MakeColour(90, 255, 0),  MakeColour(234, 255, 0), MakeColour(255, 192, 0),
    MakeColour(255, 0, 180), MakeColour(174, 0, 255)};

int Picture(int n) {
    return std::clamp(n, 0, kLevelPictureCount - 1);
}

} // namespace

const std::vector<int>& ModeControls() {
    static const std::vector<int> all = [] {
        std::vector<int> ids;
        for (const auto& g : Groups())
            ids.insert(ids.end(), g.controls.begin(), g.controls.end());
        return ids;
    }();
    return all;
}

// Joins the groups that name the mode, in table order: mode 12 gets the list and brightness, speed
// and direction groups, eight ids in all.
std::vector<int> ControlsShownFor(int mode) {
    std::vector<int> ids;
    for (const auto& g : Groups())
        if (g.modes.count(mode))
            ids.insert(ids.end(), g.controls.begin(), g.controls.end());
    return ids;
}

bool IsKnownLightingMode(int mode) {
    return Groups().front().modes.count(mode) != 0;
}

std::vector<FieldWrite> ModeChoiceWrites(int mode, bool multicolour) {
    if (kModesWithWheelSwitch.count(mode))
        return {{FIELD_MODE, {uint8_t(mode)}}, {FIELD_MULTICOLOUR, {uint8_t(multicolour ? 1 : 0)}}};
    if (kModesAlone.count(mode))
        return {{FIELD_MODE, {uint8_t(mode)}}};
    return {};
}

// The first picture is for button A, the second for B. Each std::pair deduces plain character
// pointers, so both arms of a choice have one type, and the strings are made on return.
std::pair<std::string, std::string> DirectionPictures(int mode, uint8_t direction) {
    const bool first = direction == kDirectionFirst;
    if (mode == 12)
        return first ? std::pair{"updown.bmp", "downup.bmp"}
                     : std::pair{"upup.bmp", "downdown.bmp"};
    if (mode == 18)
        return first ? std::pair{"kuosandown.bmp", "julong.bmp"}
                     : std::pair{"kuosan.bmp", "julongdown.bmp"};
    return first ? std::pair{"leftdown.bmp", "rightup.bmp"}
                 : std::pair{"leftup.bmp", "rightdown.bmp"};
}

// Mode 18 shows the direction group too, but gets the empty suffix.
std::string DirectionLayoutSuffix(int mode) {
    if (mode >= 1 && mode <= 3)
        return "2";
    if (mode == 12)
        return "3";
    return "";
}

int BrightnessOfPosition(int position) {
    return position;
}
int SpeedOfPosition(int position) {
    return kSliderMax - position;
}
int BrightnessPicture(int brightness) {
    return Picture(brightness);
}
int SpeedPictureOfPosition(int position) {
    return Picture(6 + position);
}
// Inverse of SpeedOfPosition: speed 4 returns to position 1. The clamp keeps a larger stored speed
// on the slider, so 9 gives 0 instead of -4.
int SpeedPosition(int speed) {
    return std::clamp(kSliderMax - speed, 0, kSliderMax);
}
int SpeedPicture(int speed) {
    return Picture(11 - speed);
}

std::string ViewSwitchPicture(bool on) {
    return on ? "dengdown.bmp" : "dengup.bmp";
}
std::string MulticolourPicture(bool on) {
    return on ? "sjsdown.bmp" : "sjsup.bmp";
}
std::string ToolPicture(int tool, bool chosen) {
    return std::string(tool == kToolBaseColour ? "user2" : "user1") +
           (chosen ? "down.bmp" : "up.bmp");
}
std::string PresetColourPicture(int preset, bool chosen) {
    return std::string(kPresetPictures[std::clamp(preset, 0, kPresetColourCount - 1)]) +
           (chosen ? "ok.bmp" : ".bmp");
}

Colour ColourPreset(int n) {
    return kColourPresets[std::clamp(n, 0, kColourPresetButtons - 1)];
}

std::optional<std::string> ClampedColourText(const std::string& text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Leading zeros go first so that the length test counts real digits: "0300" becomes "300" and
    // yields "255", "0007" stays. All zeros leave an empty string, which must not reach std::stoi.
    const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    // Testing the length first also keeps a very long number away from std::stoi, which would
    // throw on overflow.
    if (digits.size() > 3 || (!digits.empty() && std::stoi(digits) >= 256))
        return std::string("255");
    return std::nullopt;
}

} // namespace qelvar
