/*
 * Ties a parentless standard dialog to a skinned window through the window system, and picks the
 * window it should belong to. The colour chooser makes the tie itself before it runs.
 */
#include "skin/standard_dialogs.h"

#include "platform/language_texts.h"

#include <QApplication>
#include <QColorDialog>
#include <QWidget>
#include <QWindow>

namespace qelvar {

void AttachToOwner(QWidget& dialog, const QWidget* owner) {
    if (!owner || !owner->isVisible())
        return;
    const QWidget* top = owner->window();
    // A window handle exists only once the native window does; without it there is nothing to tie
    // to.
    if (!top->windowHandle())
        return;
    dialog.winId(); // the dialog's own window must exist to be given a transient parent
    if (QWindow* window = dialog.windowHandle())
        window->setTransientParent(top->windowHandle());
}

QWidget* DialogOwner(QWidget* fallback) {
    // Asked first because a modal dialog blocks the windows behind it, so a new dialog has to
    // belong to it.
    if (QWidget* active = QApplication::activeModalWidget())
        return active;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback && fallback->isVisible() ? fallback : nullptr;
}

QColor ChooseStandardColour(const QColor& initial, QWidget* owner) {
    QColorDialog dialog(initial);
    AttachToOwner(dialog, owner);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

QString ProfileFileFilter() {
    return QString::fromStdString(GetText("FILE_TYPE_PROFILE")) + QStringLiteral(" (*.fwc);;") +
           QString::fromStdString(GetText("FILE_TYPE_ALL")) + QStringLiteral(" (*)");
}

} // namespace qelvar
