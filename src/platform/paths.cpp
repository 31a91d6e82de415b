/*
 * Works out where the program's files and the user's files lie. One mutex-guarded PathTable holds
 * the paths composed from the program folder and an optional replacement for the user data folder.
 * Getters return copies, so a caller's strings do not change when the table does. User file paths
 * are built anew from UserDataFolder on each call, so SetUserDataFolder belongs before the first
 * use: paths handed out earlier still name the old folder.
 */
#include "platform/paths.h"

#include "platform/file_io.h"
#include "platform/ini_file_cache.h"
#include "platform/product.h"
#include "platform/user_folders.h"

#include <filesystem>
#include <mutex>

#include <limits.h>
#include <unistd.h>

namespace qelvar {
namespace {

constexpr const char* kWorkingProfileName = "$Profile0";
constexpr const char* kSettingsFileName = "wskb.ini";
constexpr const char* kUserModeFileStem = "UserDengColor_";
constexpr const char* kUserModeFileExtension = ".userd";
// The seed is number 3 and the profiles use 0 to 2, so their file names never coincide.
constexpr int kSeedUserMode = 3;
constexpr int kProfileCount = 3;

struct PathTable {
    std::mutex lock;
    bool initialised = false;
    ProgramPaths paths;
    std::string dataFolder; // set instead of the default user data folder
};

PathTable& Table() {
    // Built on the first call, so it can be used even while other static objects are being
    // initialised.
    static PathTable table;
    return table;
}

ProgramPaths Compose(std::string folder) {
    // This must come first, because back() on an empty string is undefined. "/opt/app" and
    // "/opt/app/" compose the same table.
    if (folder.empty())
        folder = "./";
    if (folder.back() != '/')
        folder += '/';
    ProgramPaths p;
    p.programFolder = folder;
    p.helpFolder = folder + "Help/";
    p.skinFolder = folder + "Skins/";
    p.mainSkinFile = p.skinFolder + "Main.ini";
    p.profileSkinFile = p.skinFolder + "Profile.ini";
    p.updateSkinFile = p.skinFolder + "UpdateDlg.ini";
    p.compositeSkinFile = p.skinFolder + "Composite.ini";
    p.userModeTemplatePrefix = p.skinFolder + kUserModeFileStem;
    p.userModeTemplate =
        p.userModeTemplatePrefix + std::to_string(kSeedUserMode) + kUserModeFileExtension;
    p.packageFolder = folder + "Package";
    p.companionProgram = folder + "KbDaemon";
    return p;
}

// The folder of the running executable, or empty when it cannot be read.
std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    // readlink writes no final zero, so the length has to come from its result.
    std::string exe(buffer, size_t(n));
    size_t slash = exe.rfind('/');
    // The slash is kept: "/opt/app/prog" gives "/opt/app/".
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

void Install(const std::string& folder) {
    PathTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.paths = Compose(folder);
    t.initialised = true;
}

} // namespace

bool InitPaths() {
    std::string folder = ExecutableFolder();
    // Installed even when the folder is empty, which Compose turns into "./"; the table is filled
    // whatever the result says.
    Install(folder);
    return !folder.empty();
}

void InitPathsForProgramFolder(const std::string& folder) {
    Install(folder);
}

ProgramPaths GetProgramPaths() {
    PathTable& t = Table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (t.initialised)
            return t.paths;
    }
    // Called with the lock released, because Install takes the same non-recursive mutex and would
    // otherwise deadlock.
    InitPaths();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.paths;
}

std::string ProgramFolder() {
    return GetProgramPaths().programFolder;
}

std::string UserDataFolder() {
    {
        PathTable& t = Table();
        std::lock_guard<std::mutex> guard(t.lock);
        // Empty means that no replacement is set. The default is composed after the lock is
        // released.
        if (!t.dataFolder.empty())
            return t.dataFolder;
    }
    return DataHome() + "/" + kProductTitle;
}

void SetUserDataFolder(const std::string& folder) {
    PathTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.dataFolder = folder;
}

bool EnsureUserDataFolder() {
    namespace fs = std::filesystem;
    std::string folder = UserDataFolder();
    std::error_code ec;
    // Seeding happens only when the folder is created, so later runs do not overwrite the user's
    // lighting files. A plain file at this path gives false.
    if (fs::exists(folder, ec))
        return fs::is_directory(folder, ec);
    fs::create_directories(folder, ec);
    // Judged by what is on disk, so a folder that another process made in the meantime counts as
    // success.
    if (!fs::is_directory(folder, ec))
        return false;
    std::string seed;
    if (ReadWholeFile(GetProgramPaths().userModeTemplate, seed) != FileReadResult::kOk)
        seed.clear();
    for (int profile = 0; profile < kProfileCount; ++profile) {
        ReplaceWholeFile(UserModeFilePath(profile), seed);
        // A batch on this thread may remember the file as missing; forgetting it lets the next
        // lookup see the new content.
        ForgetCachedIniFile(UserModeFilePath(profile));
    }
    return true;
}

std::string WorkingProfileFile() {
    return UserDataFolder() + "/" + kWorkingProfileName;
}

std::string SettingsFile() {
    return UserDataFolder() + "/" + kSettingsFileName;
}

std::string UserModeFilePrefix() {
    return UserDataFolder() + "/" + kUserModeFileStem;
}

std::string UserModeFilePath(int profile) {
    return UserModeFilePrefix() + std::to_string(profile) + kUserModeFileExtension;
}

} // namespace qelvar
