// The parts of the skin, each written whole into the skin folder (or, for the icons, their
// own folder). Each returns false and says why in `errors` when a file cannot be produced.
#pragma once

#include <QString>
#include <QStringList>

namespace skingen {

// Main.ini, the main window's pictures and mask, and the lighting panel's pictures.
bool WriteMainWindowSkin(const QString& skinFolder, QStringList& errors);
// Composite.ini with the page image sets of the combined assignment dialog.
bool WriteCompositeSkin(const QString& skinFolder, QStringList& errors);
// Profile.ini and the profile manager's pictures.
bool WriteProfileSkin(const QString& skinFolder, QStringList& errors);
// UpdateDlg.ini and the update dialog's pictures.
bool WriteUpdateSkin(const QString& skinFolder, QStringList& errors);
// The seed of the user lighting-mode files.
bool WriteUserModeSeed(const QString& path, QStringList& errors);
// The window and tray icons: no keyboard, keyboard present, signalled.
bool WriteIcons(const QString& iconFolder, QStringList& errors);
// The launcher's icon in an icon theme folder ("hicolor"): "<size>x<size>/apps/qelvar.png" for
// the theme's sizes and "scalable/apps/qelvar.svg".
bool WriteDesktopIcons(const QString& themeFolder, QStringList& errors);

} // namespace skingen
