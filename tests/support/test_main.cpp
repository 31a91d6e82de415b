// The main program of every test program: each test process gets private configuration,
// data and runtime folders (never the user's own), and finds the program's resources (language
// files, skins) in the build's program folder.
#include "platform/paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qelvar::test::TempDir home;
    for (const char* dir : {"config", "data", "runtime"})
        std::filesystem::create_directories(home.File(dir));
    setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.File("data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.File("runtime").c_str(), 1);
    setenv("HOME", home.Path().c_str(), 1);
    std::filesystem::permissions(home.File("runtime"), std::filesystem::perms::owner_all);
    qelvar::InitPathsForProgramFolder(QELVAR_PROGRAM_DIR);
    return RUN_ALL_TESTS();
}
