// qelvar_skinshot: renders each skinned window (the main window in its key view and two
// lighting views, the combined dialog on each page, the profile manager, the update dialog)
// with its controls laid out from the skin and sample content, and writes them as PNG files;
// with --pictures it also writes every skin picture as PNG. The main window is the program's
// own, with the texts of the language file beside the program.
//     qelvar_skinshot [--pictures] <program folder> <output folder>
#include "shots.h"

#include "platform/paths.h"
#include "skin/skin_layout_keys.h"
#include "skin/skin_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    // The main window keeps its settings and profiles in the user's folders: here they are
    // folders of their own, removed at the end, so the user's are never touched.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "qelvar_skinshot: cannot create a temporary folder\n");
        return 1;
    }
    for (const char* name : {"config", "data", "runtime"})
        QDir(home.path()).mkpath(QString::fromUtf8(name));
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(home.filePath("config")), 1);
    setenv("XDG_DATA_HOME", qPrintable(home.filePath("data")), 1);
    setenv("XDG_RUNTIME_DIR", qPrintable(home.filePath("runtime")), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList args = app.arguments().mid(1);
    const bool pictures = args.removeAll(QStringLiteral("--pictures")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: qelvar_skinshot [--pictures] <program folder> <output folder>\n");
        return 2;
    }
    const QString programFolder = QDir(args[0]).absolutePath();
    const QString skinFolder =
        QDir(programFolder).filePath(QString::fromUtf8(qelvar::kSkinFolderName));
    qelvar::InitPathsForProgramFolder(programFolder.toStdString());
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "qelvar_skinshot: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    bool ok = true;
    for (const auto& shot : skinshot::AllShots()) {
        QStringList errors;
        const QImage image = skinshot::IsMainWindow(shot.view)
                                 ? skinshot::RenderMainWindow(shot.view, errors)
                                 : skinshot::RenderDialog(shot, skinFolder, errors);
        if (image.isNull() || !image.save(out.filePath(shot.name + ".png"))) {
            std::fprintf(stderr, "qelvar_skinshot: cannot render %s\n", qPrintable(shot.name));
            ok = false;
        }
        for (const QString& error : errors)
            std::fprintf(stderr, "qelvar_skinshot: %s: %s\n", qPrintable(shot.name),
                         qPrintable(error));
    }
    if (pictures) {
        QDir pictureOut(out.filePath(QStringLiteral("pictures")));
        QDir().mkpath(pictureOut.path());
        for (const auto& name : qelvar::AllSkinPictures()) {
            QString file = QString::fromStdString(name);
            QImage picture(QDir(skinFolder).filePath(file));
            if (picture.isNull() || !picture.save(pictureOut.filePath(file + ".png"))) {
                std::fprintf(stderr, "qelvar_skinshot: cannot convert %s\n", qPrintable(file));
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
