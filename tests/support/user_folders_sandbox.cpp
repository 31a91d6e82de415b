/*
 * Redirects environment variables for a while and puts them back. Members are destroyed in reverse
 * order, so the sandbox restores its four variables before the folder they point into is removed.
 */
#include "support/user_folders_sandbox.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace qelvar::test {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied before the change below, which may invalidate the pointer. No value means the
    // variable was unset, which differs from being empty.
    if (const char* old = std::getenv(name_.c_str()))
        previous_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

UserFoldersSandbox::UserFoldersSandbox()
    : home_("HOME", dir_.Path() + "/home"), config_("XDG_CONFIG_HOME", dir_.Path() + "/config"),
      data_("XDG_DATA_HOME", dir_.Path() + "/data"),
      runtime_("XDG_RUNTIME_DIR", dir_.Path() + "/runtime") {
    std::filesystem::create_directories(Home());
    std::filesystem::create_directories(dir_.Path() + "/runtime");
    ::chmod((dir_.Path() + "/runtime").c_str(), 0700);
}

} // namespace qelvar::test
