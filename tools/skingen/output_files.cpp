/*
 * Records the absolute path of each file passed to WriteFileBytes in one set for the whole
 * process, and RemoveFilesNotProduced deletes what is not in it. All writes to a folder must
 * therefore come before its clean-up. A failed write or removal adds a message and returns false.
 */
#include "output_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <set>

namespace skingen {
namespace {

std::set<QString>& ProducedFiles() {
    static std::set<QString> files;
    return files;
}

QString Normalised(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QStringList& errors) {
    // Recorded before the write is tried, so a file whose update fails is not removed as stale.
    ProducedFiles().insert(Normalised(path));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() &&
        existing.readAll() == bytes)
        return true;
    // Closed first because Windows can refuse to replace a file that is still open.
    existing.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        errors << "cannot write " + path;
        return false;
    }
    return true;
}

bool Produced(const QString& path) {
    return ProducedFiles().count(Normalised(path)) > 0;
}

bool RemoveFilesNotProduced(const QString& folder, QStringList& errors) {
    bool ok = true;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (Produced(file.filePath()))
            continue;
        if (!QFile::remove(file.filePath())) {
            errors << "cannot remove the stale file " + file.filePath();
            ok = false;
        }
    }
    return ok;
}

} // namespace skingen
