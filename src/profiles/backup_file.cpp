#include "profiles/backup_file.h"

#include "platform/paths.h"
#include "profiles/config_transfer.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace qelvar {
namespace {

constexpr int kMaxSameSecondBackups = 1000;
constexpr const char* kBackupFolderName = "backups";

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string BackupFileName(const std::tm& t, int sequence) {
    char name[64];
    std::snprintf(name, sizeof name, "backup-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string result = name;
    if (sequence > 1)
        result += "-" + std::to_string(sequence);
    return result + ".fwc";
}

std::string NewBackupPath(const std::string& folder, std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    for (int sequence = 1; sequence <= kMaxSameSecondBackups; ++sequence) {
        std::string path = prefix + BackupFileName(local, sequence);
        if (!Exists(path))
            return path;
    }
    return std::string();
}

std::string WriteDeviceBackup(const std::string& folder) {
    const std::string path = NewBackupPath(folder, std::time(nullptr));
    return !path.empty() && ExportDeviceProfiles(path) == 1 ? path : std::string();
}

std::string AutomaticBackupFolder() {
    return UserDataFolder() + "/" + kBackupFolderName;
}

std::string WriteAutomaticBackup() {
    const std::string folder = AutomaticBackupFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return std::string();
    return WriteDeviceBackup(folder);
}

} // namespace qelvar
