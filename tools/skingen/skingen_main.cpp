// qelvar_skingen: draws the program's skin and icons. Run by every build:
//     qelvar_skingen <program folder> [<icon theme folder>]
// brings <program folder>/Skins (layout files, pictures, user-mode seed),
// <program folder>/icons and the launcher's icons in <icon theme folder> (a "hicolor" folder)
// up to date: files whose bytes are already right are left alone, and files of those folders
// that the skin no longer has are removed.
#include "dialog_skins.h"
#include "output_files.h"
#include "paint_kit.h"

#include "skin/skin_layout_keys.h"
#include "skin/skin_pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // The pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: qelvar_skingen <program folder> [<icon theme folder>]\n");
        return 2;
    }
    QDir programFolder(args[1]);
    const QString skinFolder = programFolder.filePath(QString::fromUtf8(qelvar::kSkinFolderName));
    const QString iconFolder = programFolder.filePath(QStringLiteral("icons"));
    if (!QDir().mkpath(skinFolder) || !QDir().mkpath(iconFolder)) {
        std::fprintf(stderr, "qelvar_skingen: cannot create %s\n", qPrintable(skinFolder));
        return 1;
    }

    QStringList errors;
    if (!skingen::CheckSkinFont(errors)) {
        std::fprintf(stderr, "qelvar_skingen: %s\n", qPrintable(errors.front()));
        return 1;
    }
    bool ok = skingen::WriteMainWindowSkin(skinFolder, errors);
    ok = skingen::WriteCompositeSkin(skinFolder, errors) && ok;
    ok = skingen::WriteProfileSkin(skinFolder, errors) && ok;
    ok = skingen::WriteUpdateSkin(skinFolder, errors) && ok;
    ok = skingen::WriteUserModeSeed(
             QDir(skinFolder).filePath(QString::fromUtf8(qelvar::kUserModeTemplate)), errors) &&
         ok;
    ok = skingen::WriteIcons(iconFolder, errors) && ok;
    if (args.size() == 3)
        ok = skingen::WriteDesktopIcons(args[2], errors) && ok;

    // Every picture the windows load by name must have been drawn.
    for (const auto& name : qelvar::AllSkinPictures())
        if (!skingen::Produced(QDir(skinFolder).filePath(QString::fromStdString(name))))
            errors << "missing picture " + QString::fromStdString(name);

    // Only a complete run may tidy up: a failed one leaves the folders as they are.
    if (ok && errors.isEmpty()) {
        ok = skingen::RemoveFilesNotProduced(skinFolder, errors);
        ok = skingen::RemoveFilesNotProduced(iconFolder, errors) && ok;
    }

    for (const auto& error : errors)
        std::fprintf(stderr, "qelvar_skingen: %s\n", qPrintable(error));
    return ok && errors.isEmpty() ? 0 : 1;
}
