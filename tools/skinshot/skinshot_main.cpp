// qelvar_skinshot: renders each skinned window (main window in its two views, the combined
// dialog on each page, the profile manager, the update dialog) with its controls laid out from
// the skin, and writes them as PNG files; with --pictures it also writes every skin picture as
// PNG. Captions are English sample texts.
//     qelvar_skinshot [--pictures] <program folder> <output folder>
#include "preview_dialog.h"

#include "skin/skin_layout_keys.h"
#include "skin/skin_pictures.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool pictures = args.removeAll(QStringLiteral("--pictures")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: qelvar_skinshot [--pictures] <program folder> <output folder>\n");
        return 2;
    }
    const QString skinFolder = QDir(args[0]).filePath(QString::fromUtf8(qelvar::kSkinFolderName));
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "qelvar_skinshot: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    bool ok = true;
    for (const auto& shot : skinshot::AllShots()) {
        QImage image = skinshot::Render(shot, skinFolder);
        if (image.isNull() || !image.save(out.filePath(shot.name + ".png"))) {
            std::fprintf(stderr, "qelvar_skinshot: cannot render %s\n", qPrintable(shot.name));
            ok = false;
        }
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
