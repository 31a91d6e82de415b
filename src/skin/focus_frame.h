// The skin's focus frame: the line in the skin's accent colour that marks the control the
// keyboard works on, drawn by each skinned control over its own picture.
#pragma once

#include <QRect>

class QPainter;

namespace qelvar {

// Draws the frame just inside `rect` (the control's own rectangle).
void DrawFocusFrame(QPainter& painter, const QRect& rect);

} // namespace qelvar
