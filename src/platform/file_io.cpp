/*
 * Reads whole files under a size limit, replaces them through a temporary file and a rename, and
 * takes flock locks. A read opens without blocking, checks the type of what it opened and only
 * then reads to the end. A replacement writes, syncs and closes the temporary file before the
 * rename, so each earlier failure leaves the target untouched. The temporary's name carries the
 * writer's process id, which a later replacement uses to clear away leftovers of dead processes.
 */
#include "platform/file_io.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelvar {
namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr const char* kTempInfix = ".tmp-";
constexpr std::chrono::milliseconds kLockPoll{10};
constexpr int kTempNameAttempts = 100;

// Closes the file on every way out of ReadInto. Copying is ruled out because two owners would
// close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

template <typename Bytes>
FileReadResult ReadInto(const std::string& path, Bytes& bytes, uint64_t maxBytes) {
    bytes.clear();
    // Not blocking: opening a pipe for reading would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    // ENOTDIR means that a parent in the path is a plain file, so the wanted file cannot exist
    // either.
    if (fd.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadResult::kMissing
                                                   : FileReadResult::kFailed;
    struct stat st {};
    // The open descriptor is examined, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.Get(), &st) != 0)
        return FileReadResult::kFailed;
    if (!S_ISREG(st.st_mode))
        return FileReadResult::kNotRegular;
    if (uint64_t(st.st_size) > maxBytes)
        return FileReadResult::kTooLarge;
    try {
        bytes.reserve(size_t(st.st_size));
        // Read to the end rather than trusting the size: files of the kernel's attribute
        // folders report a size that is not their length.
        char chunk[kReadChunk];
        for (;;) {
            ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                bytes.clear();
                return FileReadResult::kFailed;
            }
            if (n == 0)
                break;
            // Checked before appending, because the file may grow or hold more than its reported
            // size. A file of exactly maxBytes is still accepted.
            if (bytes.size() + uint64_t(n) > maxBytes) {
                bytes.clear();
                return FileReadResult::kTooLarge;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        bytes.shrink_to_fit();
        return FileReadResult::kNoMemory;
    }
    return FileReadResult::kOk;
}

// A write may take only part of the data, so the loop goes on from where it stopped. A result of 0
// counts as failure, since retrying it could loop for ever.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Signal 0 delivers nothing and only tests for existence; an error other than ESRCH, such as
// EPERM, means the process exists. Zero and negative numbers are ruled out first because kill
// would address process groups with them.
bool ProcessRuns(long pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Removes "NAME.tmp-PID-N" files beside the target whose writing process no longer runs: what
// a write killed half-way leaves behind.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + kTempInfix;
    std::filesystem::path folder = target.parent_path();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // For "a.ini.tmp-1234-0" the number is 1234 and parsing stops at the '-'. Files of this
        // process are kept, as another thread may be writing one.
        if (!end || *end != '-' || pid == long(::getpid()) || ProcessRuns(pid))
            continue;
        ::unlink((folder / name).c_str());
    }
    ::closedir(dir);
}

} // namespace

const char* FileReadProblem(FileReadResult result) {
    switch (result) {
    case FileReadResult::kOk:
        return "was read";
    case FileReadResult::kMissing:
        return "does not exist";
    case FileReadResult::kFailed:
        return "cannot be read";
    case FileReadResult::kNotRegular:
        return "is a folder, a pipe or a device, not a file";
    case FileReadResult::kTooLarge:
        return "is too large";
    case FileReadResult::kNoMemory:
        return "cannot be read for lack of memory";
    }
    return "cannot be read";
}

FileReadResult ReadWholeFile(const std::string& path, std::string& bytes, uint64_t maxBytes) {
    return ReadInto(path, bytes, maxBytes);
}

FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             uint64_t maxBytes) {
    return ReadInto(path, bytes, maxBytes);
}

bool ReplaceWholeFile(const std::string& path, const void* data, size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // A rename over the link would replace the link itself, so the target is resolved first. The
    // temporary file then also lies in the target's own folder, as rename cannot cross file
    // systems.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
        target = resolved;
    }
    if (fs::is_directory(target, ec))
        return false;
    RemoveStaleTemporaries(target);

    // Shared by all threads, so that simultaneous writes in one process get different names.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
        temp = target.string() + kTempInfix + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    struct stat existing {};
    // The mode is set explicitly because the umask has already narrowed the one given to open.
    if (::stat(target.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    // Syncing before the rename keeps a crash from leaving the new name on unwritten data. "ok"
    // stands last in each line so that the sync and the close run even after a failure.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    return ReplaceWholeFile(path, bytes.data(), bytes.size());
}

// Gives up a lock already held before trying for the new one. With a time-out the lock is tried
// first and the clock looked at afterwards, so 0 means a single try, and 25 ms means tries at
// about 0, 10, 20 and 30 ms. fd_ is set only once the lock is granted, which is what Held() relies
// on.
bool FileLock::Acquire(const std::string& lockPath, LockMode mode,
                       std::chrono::milliseconds timeout) {
    Release();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    const int operation = mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH;
    if (timeout.count() < 0) {
        while (::flock(fd, operation) != 0) {
            if (errno != EINTR) {
                ::close(fd);
                return false;
            }
        }
        fd_ = fd;
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    fd_ = fd;
    return true;
}

// Unlocking explicitly frees the lock even if a forked child still holds a copy of the descriptor;
// closing alone would not. The reset to -1 makes a second call, such as the destructor's, do
// nothing.
void FileLock::Release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace qelvar
