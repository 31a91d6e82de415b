// The user data folder of a run against the virtual keyboard. The working profile, the user
// lighting files and "wskb.ini" that go with the virtual keyboard's memory live beside its
// state file, in "FILE.d"; without a state file they live in a temporary folder that goes away
// with the run. Either way the real keyboard's files are never touched.
#pragma once

#include <string>

namespace qelvar {

class VirtualDataFolder {
public:
    // Makes UserDataFolder() the folder for `statePath` (empty: a new temporary folder) while
    // the object lives. The folder itself is created when the program first needs it.
    explicit VirtualDataFolder(const std::string& statePath);
    // Restores the default user data folder and removes a temporary folder.
    ~VirtualDataFolder();
    VirtualDataFolder(const VirtualDataFolder&) = delete;
    VirtualDataFolder& operator=(const VirtualDataFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

// "FILE.d" for the state file FILE.
std::string VirtualDataFolderFor(const std::string& statePath);

} // namespace qelvar
