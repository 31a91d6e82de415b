#include "platform/ini_file_cache.h"

#include "platform/file_io.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>

#include <sys/stat.h>

namespace qelvar {
namespace {

// More files than a program reads (its skin files, language file and settings): beyond this
// everything kept is dropped, so that a long run over many files stays small.
constexpr size_t kMostFilesKept = 64;
// A file changed this recently may change again without its stat() changing.
constexpr int64_t kSettledNs = 1'000'000'000;

struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

int64_t Nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileStamp StampOf(const struct stat& st) {
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), Nanoseconds(st.st_mtim),
            Nanoseconds(st.st_ctim)};
}

bool Settled(const FileStamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t latest = std::max(stamp.modifiedNs, stamp.changedNs);
    return Nanoseconds(now) - latest >= kSettledNs;
}

struct Kept {
    FileStamp stamp;
    bool settled = false;
    std::string bytes;
    std::shared_ptr<const IniSnapshot> parsed;
};

std::mutex g_mutex;
std::map<std::string, Kept>& KeptFiles() {
    static std::map<std::string, Kept> files;
    return files;
}

// What each file looked up on this thread during its batch was found to be; null when the
// thread has no batch.
using BatchFiles = std::map<std::string, std::shared_ptr<const IniSnapshot>>;
thread_local BatchFiles* t_batch = nullptr;

std::shared_ptr<const IniSnapshot> Uncached(FileReadResult read, const std::string& bytes) {
    return std::make_shared<const IniSnapshot>(IniSnapshot::FromRead(read, bytes));
}

std::shared_ptr<const IniSnapshot> LookUp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Missing, not a file, or not reachable: read as an uncached file would be.
        std::string bytes;
        const FileReadResult read = ReadWholeFile(path, bytes);
        return Uncached(read, bytes);
    }
    const FileStamp stamp = StampOf(st);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = KeptFiles().find(path);
        if (it != KeptFiles().end() && it->second.settled && it->second.stamp == stamp)
            return it->second.parsed;
    }
    std::string bytes;
    const FileReadResult read = ReadWholeFile(path, bytes);
    if (read != FileReadResult::kOk)
        return Uncached(read, bytes);
    const bool settled = Settled(stamp);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = KeptFiles().find(path);
        if (it != KeptFiles().end() && it->second.bytes == bytes) {
            it->second.stamp = stamp;
            it->second.settled = settled;
            return it->second.parsed;
        }
    }
    // Parsed outside the lock: the stamp was taken before the read, so a file replaced in
    // between is read again at the next lookup.
    auto parsed = Uncached(read, bytes);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& files = KeptFiles();
    if (files.size() >= kMostFilesKept && !files.count(path))
        files.clear();
    files[path] = Kept{stamp, settled, std::move(bytes), parsed};
    return parsed;
}

} // namespace

std::shared_ptr<const IniSnapshot> CachedIniFile(const std::string& path) {
    if (!t_batch)
        return LookUp(path);
    auto it = t_batch->find(path);
    if (it == t_batch->end())
        it = t_batch->emplace(path, LookUp(path)).first;
    return it->second;
}

void ForgetCachedIniFile(const std::string& path) {
    if (t_batch)
        t_batch->erase(path);
    std::lock_guard<std::mutex> lock(g_mutex);
    KeptFiles().erase(path);
}

IniReadBatch::IniReadBatch() : outermost_(t_batch == nullptr) {
    if (outermost_)
        t_batch = new BatchFiles;
}

IniReadBatch::~IniReadBatch() {
    if (!outermost_)
        return;
    delete t_batch;
    t_batch = nullptr;
}

} // namespace qelvar
