// Test helpers that keep a test away from the real home folder: environment variables set for
// the life of an object, and a sandbox whose temporary folder stands in for the user's home,
// configuration, data and runtime folders.
#pragma once

#include "support/temp_dir.h"

#include <optional>
#include <string>

namespace qelvar::test {

// Sets (or, with nullopt, removes) one environment variable and restores it when destroyed.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR point into a fresh temporary
// folder while the object lives.
class UserFoldersSandbox {
public:
    UserFoldersSandbox();

    std::string Home() const { return dir_.Path() + "/home"; }
    std::string ConfigHome() const { return dir_.Path() + "/config"; }
    std::string DataHome() const { return dir_.Path() + "/data"; }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    ScopedEnv home_;
    ScopedEnv config_;
    ScopedEnv data_;
    ScopedEnv runtime_;
};

} // namespace qelvar::test
