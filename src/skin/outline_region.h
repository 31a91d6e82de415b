// The outline of a shaped window, taken from a mask picture: every pixel whose colour is not
// the transparent colour belongs to the window.
#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

namespace qelvar {

// Rectangles collected before they are united into the result; a large mask is turned into a
// region in steps of this many rows of runs, which keeps each step cheap.
constexpr int kOutlineBatch = 2000;

// Scans the mask row by row from the top; every horizontal run of non-transparent pixels
// becomes a rectangle one pixel high. A pixel is transparent when each of its red, green and
// blue components lies between the transparent colour's component and that component plus
// `tolerance` (capped at 255). Every `batch` rectangles are united into the result at once.
QRegion BuildOutlineRegion(const QImage& mask, QRgb transparent, int tolerance = 0,
                           int batch = kOutlineBatch);

} // namespace qelvar
