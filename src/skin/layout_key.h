// LayoutKey: where a skinned dialog puts one control. The value of a key of a skin file's
// "BUTTONINFO" section is four comma-separated integers x, y, w, h in pixels of the dialog's
// client area; the position (1, 1) marks a control that the skin does not use.
#pragma once

#include <string>

namespace qelvar {

// The section that holds the layout keys of every skin file.
inline constexpr const char* kLayoutSection = "BUTTONINFO";
// The value read for a missing key.
inline constexpr const char* kDefaultLayoutValue = "1,1,1,1,x";

struct LayoutKey {
    int x = 1;
    int y = 1;
    int w = 1;
    int h = 1;

    // The skin leaves the control out: it lies at (1, 1).
    bool IsUnused() const { return x == 1 && y == 1; }
    bool operator==(const LayoutKey&) const = default;
};

// Parses "x,y,w,h" (anything after the fourth number is ignored). A value with fewer than four
// numbers gives the geometry of the default value, 1,1,1,1.
LayoutKey ParseLayoutKey(const std::string& value);

// The key of a window laid out at `scale`: its edges are scaled and rounded, so that controls
// that touch at scale 1 still touch. A control the skin does not use stays unused (at 1, 1).
LayoutKey ScaleLayoutKey(const LayoutKey& key, double scale);

// Reads and parses one key of `section` of the skin file (value cut at 259 characters, like
// every ordinary INI read); a missing key or file gives 1,1,1,1.
LayoutKey ReadLayoutKey(const std::string& skinFile, const std::string& section,
                        const std::string& key);

} // namespace qelvar
