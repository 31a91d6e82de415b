// INI files parsed once and kept: every text lookup, setting and layout key reads an INI file,
// and a window reads hundreds of them. A kept file is used again while a stat() of its path
// shows the same file (device, inode, size, modification and change time); a file changed
// within the last second is also compared byte for byte, since a change made within one tick
// of the file system's clock can leave those the same.
#pragma once

#include "platform/ini_file.h"

#include <memory>
#include <string>

namespace qelvar {

// The parsed content of the file at `path` as it is now, as IniSnapshot(path) would read it.
// Safe from any thread; the result stays valid however the file changes later.
std::shared_ptr<const IniSnapshot> CachedIniFile(const std::string& path);

// Drops what is kept of `path` (after this process wrote it).
void ForgetCachedIniFile(const std::string& path);

// While one lives on a thread, a file that has been looked up once on that thread is not
// checked again there: the thread sees each file as it was at its first lookup, and a window
// that reads hundreds of texts and layout keys in one go makes one stat() per file instead of
// one per lookup. What this process writes is seen at once (ForgetCachedIniFile). Batches may
// nest; the outermost one ends it.
class IniReadBatch {
public:
    IniReadBatch();
    ~IniReadBatch();
    IniReadBatch(const IniReadBatch&) = delete;
    IniReadBatch& operator=(const IniReadBatch&) = delete;

private:
    bool outermost_;
};

} // namespace qelvar
