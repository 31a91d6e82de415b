// The generator's files: each is written only when its bytes differ from the file already
// there, so that an unchanged skin keeps its time stamps, and every file of the output folders
// that the run did not produce is removed afterwards, so that the folders hold exactly the
// generated set.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace skingen {

// Writes `bytes` to `path` unless the file holds them already; either way the file counts as
// produced by this run. False (and why in `errors`) when it cannot be written.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QStringList& errors);

// Whether this run has produced the file at `path`.
bool Produced(const QString& path);

// Removes every file of `folder` (not its subfolders) that this run has not produced.
bool RemoveFilesNotProduced(const QString& folder, QStringList& errors);

} // namespace skingen
