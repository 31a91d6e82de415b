// The per-user base folders of the XDG base directory scheme.
#pragma once

#include <string>

namespace qelvar {

// The user's home folder: $HOME, or the password database's entry when it is unset.
std::string HomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else the home folder + "/.config".
std::string ConfigHome();
// $XDG_DATA_HOME when it is an absolute path, else the home folder + "/.local/share".
std::string DataHome();
// $XDG_CACHE_HOME when it is an absolute path, else the home folder + "/.cache".
std::string CacheHome();

} // namespace qelvar
