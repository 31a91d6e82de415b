// The scale at which a skinned window is laid out so that it fits the screen: the skin is
// drawn for one size, and a screen with less room (a small one, or a large scaling factor)
// gets the whole window smaller, positions, sizes and pictures alike.
#pragma once

#include <QRect>
#include <QSize>

namespace qelvar {

// 1 when a window of `drawn` fits in `available` (or nothing is known of the screen);
// otherwise the largest scale below 1 at which both its width and height fit.
double FitScale(const QSize& drawn, const QRect& available);

// `window` moved as little as possible to lie inside `available` (its top-left corner inside
// when it is larger).
QPoint PlaceInside(const QRect& window, const QRect& available);

} // namespace qelvar
