// The desktop's standard dialogs (message boxes, file and colour choosers) over the skinned
// windows. They are drawn in the desktop's own style and colours, not the skin's: the skin's
// style sheet reaches every child of the window it is set on, so a standard dialog is made a
// window of its own, kept above its owner and centred on it by the window system instead.
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace qelvar {

// Makes `dialog` (created without a parent) stay above `owner`'s window and open centred on
// it. A hidden or missing owner leaves the dialog free, centred on the screen.
void AttachToOwner(QWidget& dialog, const QWidget* owner);

// The window a standard dialog should belong to: the active window of the program when it has
// one, else `fallback` when it is shown, else none.
QWidget* DialogOwner(QWidget* fallback);

// The desktop's colour chooser over `owner`, starting at `initial`; an invalid colour when the
// user cancelled.
QColor ChooseStandardColour(const QColor& initial, QWidget* owner);

// The filter of the profile file choosers: "Profile files (*.fwc)" and "All files (*)", with
// the descriptions from the language file.
QString ProfileFileFilter();

} // namespace qelvar
