/*
 * Points the program's user data folder at a chosen path for as long as one object lives, then
 * resets it and deletes the folder if it was temporary.
 */
#include "virtualkb/virtual_data_folder.h"

#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace qelvar {

std::string VirtualDataFolderFor(const std::string& statePath) {
    return statePath + ".d";
}

VirtualDataFolder::VirtualDataFolder(const std::string& statePath) {
    if (!statePath.empty()) {
        path_ = VirtualDataFolderFor(statePath);
    } else {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string pattern = (ec ? std::string("/tmp") : base.string()) + "/qelvar-virtual-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated
        // copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) {
            path_ = name.data();
            // Set only for a folder made here; one beside a state file must survive the run.
            temporary_ = true;
        } else {
            // Nowhere to keep the files: a folder that cannot be made keeps every write away
            // from the real keyboard's files.
            path_ = pattern + "-unavailable/none";
        }
    }
    SetUserDataFolder(path_);
}

VirtualDataFolder::~VirtualDataFolder() {
    SetUserDataFolder(std::string());
    if (temporary_) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

} // namespace qelvar
