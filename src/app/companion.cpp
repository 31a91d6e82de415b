#include "app/companion.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace qelvar {

bool StartCompanionProgram(const std::string& path) {
    QFileInfo info(QString::fromStdString(path));
    if (!info.exists() || !info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

bool OpenDocument(const std::string& pathOrUrl) {
    QString s = QString::fromStdString(pathOrUrl);
    QUrl url = s.startsWith('/') ? QUrl::fromLocalFile(s) : QUrl(s);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace qelvar
