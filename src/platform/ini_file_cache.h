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

} // namespace qelvar
