// Whole-file reads that report every failure as a result (nothing is thrown and nothing
// blocks on a pipe or a device), safe whole-file replacement, and advisory locks on files.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

enum class FileReadResult {
    kOk,
    kMissing,    // no such file
    kFailed,     // it cannot be opened or read (no access rights, an I/O error)
    kNotRegular, // a folder, a pipe, a device: never read
    kTooLarge,   // larger than the caller accepts
    kNoMemory,
};

// What a failed read means, to follow a path in a message ("is a folder, a pipe or a device").
const char* FileReadProblem(FileReadResult result);

// Reads the whole of a regular file into `bytes`, at most `maxBytes` of it (a larger file is
// refused, with `bytes` empty). A folder, pipe or device is refused without being read.
constexpr uint64_t kDefaultReadLimit = 64ull << 20;
FileReadResult ReadWholeFile(const std::string& path, std::string& bytes,
                             uint64_t maxBytes = kDefaultReadLimit);
FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes = kDefaultReadLimit);

// Replaces the file's content: written to a temporary file beside it ("NAME.tmp-PID-N") and
// renamed over it, so a reader sees either the old or the new content and a failed write
// leaves the old file. Keeps the permissions of an existing file (a new one gets the user's
// umask) and writes through a symbolic link to its target. Temporary files of the same target
// left behind by processes that no longer run are removed first. False when the file cannot
// be written.
bool ReplaceWholeFile(const std::string& path, const void* data, size_t size);
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);

enum class LockMode { kShared, kExclusive };

// An advisory lock (flock) on a lock file that is never replaced, so that it keeps working
// while the file it guards is replaced by rename. Released when the object goes away.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens (creating) the lock file and waits at most `timeout` for the lock; a negative
    // time-out waits without bound. False when the file cannot be opened or the time ran out.
    bool Acquire(const std::string& lockPath, LockMode mode, std::chrono::milliseconds timeout);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace qelvar
