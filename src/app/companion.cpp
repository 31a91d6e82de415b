/*
 * Starts a detached program, opens pages with the desktop's default application and words the
 * failure for the user. OpenPageFailure builds on OpenDocument, but checks a local path first so
 * that a missing file gets a text of its own. In both, a leading '/' marks a local path.
 */
#include "app/companion.h"

#include "platform/language_texts.h"
#include "platform/text_format.h"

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
    // fromLocalFile keeps characters such as '#' as part of the file name, where parsing as a URL
    // would start a fragment.
    QUrl url = s.startsWith('/') ? QUrl::fromLocalFile(s) : QUrl(s);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

std::string OpenPageFailure(const std::string& target) {
    const bool localFile = !target.empty() && target.front() == '/';
    if (localFile && !QFileInfo(QString::fromStdString(target)).isFile())
        return FormatText(GetText("MAIN_PAGE_MISSING"), target);
    if (!OpenDocument(target))
        return FormatText(GetText("MAIN_OPEN_FAILED"), target);
    return {};
}

} // namespace qelvar
