// Whole-file reads and safe whole-file replacement.
#pragma once

#include <string>

namespace qelvar {

enum class FileReadResult { kOk, kMissing, kFailed };

// Reads the whole file as bytes into `bytes`.
FileReadResult ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file's content with `bytes`: written to a temporary file beside it and renamed
// over it, so a reader sees either the old or the new content and a failed write leaves the
// old file. Keeps the permissions of an existing file and writes through a symbolic link to
// its target. False when the file cannot be written.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);

} // namespace qelvar
