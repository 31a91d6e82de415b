// Painters shared by the dialogs' scenes.
#pragma once

#include "skin_scene.h"

namespace skingen {

// A button with a caption the program draws: only its surface is in the pictures.
PaintFn PlainButton(qreal radius = 6);
// A button with an icon and a label in the pictures, centred as one group.
PaintFn IconLabelButton(Icon icon, const QString& label);
// A button with an icon at its left and room for the program's caption.
PaintFn LeadingIconButton(Icon icon, const QColor& iconColour = QColor());
// A square button with a centred icon.
PaintFn IconSquareButton(Icon icon);
// The title of a dialog: an icon and, when given, a text.
void DrawDialogTitle(QPainter& p, const QRect& bar, Icon icon, const QString& title);

} // namespace skingen
