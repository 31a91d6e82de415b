// Where the combined assignment dialog opens: beside the key button it edits, on the screen
// the main window is on, and always wholly on that screen.
#pragma once

namespace qelvar {

// A rectangle in screen coordinates; right and bottom are exclusive.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The top-left corner of a dialog of width x height beside the key button `button` on
// `screen`. The first corner of the button with room for the whole dialog wins, in the order:
// right and below, right and above, left and below, left and above. When none has room the
// dialog goes right and below the button, moved back as far as needed to stay on the screen.
ScreenPoint PlaceBesideKey(const ScreenRect& button, int width, int height,
                           const ScreenRect& screen);

// The top-left corner of a dialog of width x height in the middle of `screen`.
ScreenPoint PlaceCentred(int width, int height, const ScreenRect& screen);

} // namespace qelvar
