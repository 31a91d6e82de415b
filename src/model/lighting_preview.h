// LightingPreview: what the keys of the keyboard picture show while the lighting view imitates
// the keyboard's effect. A pure function of the lighting fields, the keys' layout and the
// preview state; the state advances one step per tick (every 50 ms) and starts from its
// initial value whenever the preview is restarted. Colours are scaled as c * f / 255 per
// channel with integer division.
#pragma once

#include "model/lighting_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelvar {

// The colour wheel: 192 entries in three segments red -> green -> blue -> red.
constexpr size_t kHueWheelSize = 192;
const std::array<Colour, kHueWheelSize>& HueWheel();
// Entry `n` of the wheel, n taken modulo its size (negative numbers too).
Colour WheelColour(int n);
// c * f / 255 per channel.
Colour ScaleColour(Colour c, int level);

// A key of the keyboard picture: its button and where it is drawn.
struct KeyPlace {
    int buttonId = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a key sits for the effects: its cell of the grid of 6 rows x 23 columns (the function
// row and the five main rows), its cell of the 12 x 12 grid over the whole keyboard, its place
// in the key order (row by row, left to right) and in a fixed shuffled order of the same keys.
struct PreviewKey {
    int buttonId = 0;
    int row = 0, column = 0;
    int cellRow = 0, cellColumn = 0;
    int order = 0;
    int shuffled = 0;
};
constexpr int kPreviewRows = 6;
constexpr int kPreviewColumns = 23;
constexpr int kPreviewCells = 12;

struct PreviewLayout {
    std::vector<PreviewKey> keys; // in the order of the places they were made from
};
// Lays the keys out from where they are drawn: rows by the keys' top edges, columns and cells
// by their centres over the whole key field.
PreviewLayout BuildPreviewLayout(const std::vector<KeyPlace>& places);

// What the keys show in a mode: no frame (the modes without animation and unknown codes),
// an animated frame, or their colours in the key colour table (the user mode).
enum class PreviewKind { NoFrames, Animated, KeyColours };
PreviewKind PreviewKindOf(int mode);

// The fields the preview follows.
struct PreviewSettings {
    int mode = 0;
    bool multicolour = false;
    bool forward = true; // direction other than 0
    Colour colour = kWhite;
};
PreviewSettings PreviewSettingsOf(const LightingFields& fields);

// The state of a running preview; a value-initialised state is the initial one.
struct PreviewState {
    uint32_t tick = 0; // steps since the start
    int phase = 0;     // position in the mode's wheel or level table
};

// The step and table size of the mode's phase (step 0 for modes without a phase).
struct PhaseRule {
    int step = 0;
    int size = 1;
};
PhaseRule PhaseRuleOf(const PreviewSettings& settings);

// The colour of each key of the layout (in layout order) in the given state; empty for the
// kinds other than Animated.
std::vector<Colour> LightingPreview(const PreviewSettings& settings, const PreviewLayout& layout,
                                    const PreviewState& state);
// The state one tick later: the phase advances by its step forward, or backward when the
// direction is 0, with wrap-around.
PreviewState NextPreviewState(const PreviewSettings& settings, const PreviewState& state);

} // namespace qelvar
