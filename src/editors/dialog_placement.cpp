#include "editors/dialog_placement.h"

#include <algorithm>

namespace qelvar {

ScreenPoint PlaceBesideKey(const ScreenRect& b, int width, int height, const ScreenRect& screen) {
    const bool roomRight = screen.Right() - b.Right() >= width;
    const bool roomLeft = b.x - screen.x >= width;
    const bool roomBelow = screen.Bottom() - b.Bottom() >= height;
    const bool roomAbove = b.y - screen.y >= height;
    if (roomRight && roomBelow)
        return {b.Right(), b.Bottom()};
    if (roomRight && roomAbove)
        return {b.Right(), b.y - height};
    if (roomLeft && roomBelow)
        return {b.x - width, b.Bottom()};
    if (roomLeft && roomAbove)
        return {b.x - width, b.y - height};
    // No corner has room: as close to the button as the screen allows. A dialog larger than
    // the screen keeps its top-left corner on it.
    const int x = std::max(screen.x, std::min(b.Right(), screen.Right() - width));
    const int y = std::max(screen.y, std::min(b.Bottom(), screen.Bottom() - height));
    return {x, y};
}

ScreenPoint PlaceCentred(int width, int height, const ScreenRect& screen) {
    return {screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2};
}

} // namespace qelvar
