/*
 * Resolves the base folders from the environment on every call, with nothing cached, so a changed
 * variable takes effect at once. A relative or empty XDG variable falls back to a folder below
 * HomeFolder().
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace qelvar {
namespace {

// The variable's value when it names an absolute path (the XDG scheme ignores relative ones).
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/')
        return value;
    return std::string();
}

} // namespace

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit to report; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The call returns 0 even when the user has no entry, hence the test of `found`.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "/";
}

std::string ConfigHome() {
    std::string folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() + "/.config" : folder;
}

std::string DataHome() {
    std::string folder = AbsoluteFromEnvironment("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() + "/.local/share" : folder;
}

std::string CacheHome() {
    std::string folder = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    return folder.empty() ? HomeFolder() + "/.cache" : folder;
}

} // namespace qelvar
