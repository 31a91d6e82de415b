// What `cmake --install` puts on a desktop, installed once into a temporary prefix: every
// file the programs and the desktop need, the launcher and the software centres' description
// accepted by the desktop's own checkers, and a program that starts from the launcher's
// command and finds everything it reads beside itself.
#include "platform/autostart.h"
#include "support/run_ctl.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace qelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RunShell;

// The width and height of a PNG file from its header; 0 x 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | uint8_t(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Why a checker of the desktop cannot run, or nothing when it can. They come from Debian
// packages that scripts/setup-deps.sh installs.
std::string MissingTool(const std::string& name, const std::string& package) {
    if (RunShell("command -v " + name + " >/dev/null").status == 0)
        return std::string();
    return name + " is missing: install the Debian package " + package +
           " (scripts/setup-deps.sh does)";
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefixDir_ = std::make_unique<test::TempDir>();
        const auto r = RunShell(std::string(QELVAR_CMAKE_COMMAND) + " --install " +
                                QELVAR_BUILD_DIR + " --prefix " + prefixDir_->Path());
        installStatus_ = r.status;
        installOutput_ = r.output;
    }
    static void TearDownTestSuite() { prefixDir_.reset(); }

    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

    static std::string Prefix() { return prefixDir_->Path(); }
    static std::string Installed(const std::string& relative) {
        return prefixDir_->Path() + "/" + relative;
    }

    static inline std::unique_ptr<test::TempDir> prefixDir_;
    static inline int installStatus_ = -1;
    static inline std::string installOutput_;
};

TEST_F(InstallTest, InstallsProgramsResourcesAndTheDesktopFiles) {
    const std::string programs = "lib/qelvar/"; // the prefix is not /usr: no multiarch folder
    for (const std::string& file : std::vector<std::string>{
             "bin/qelvar", "bin/qelvarctl", programs + "Lang0409.ini", programs + "Help/index.html",
             programs + "Skins/Main.ini", programs + "icons/icon128.png",
             "lib/udev/rules.d/70-qelvar.rules", "share/applications/qelvar.desktop",
             "share/metainfo/org.qelvar.qelvar.metainfo.xml",
             "share/icons/hicolor/scalable/apps/qelvar.svg"})
        EXPECT_TRUE(fs::exists(Installed(file))) << file;
    for (uint32_t side : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string icon = "share/icons/hicolor/" + std::to_string(side) + "x" +
                                 std::to_string(side) + "/apps/qelvar.png";
        EXPECT_EQ(PngSize(Installed(icon)), std::make_pair(side, side)) << icon;
    }
    EXPECT_NE(ReadFileBytes(Installed("share/icons/hicolor/scalable/apps/qelvar.svg")).find("<svg"),
              std::string::npos);
}

TEST_F(InstallTest, TheDesktopsCheckersAcceptTheLauncherAndTheDescription) {
    for (const auto& [tool, package] : {std::pair{"desktop-file-validate", "desktop-file-utils"},
                                        std::pair{"appstreamcli", "appstream"}})
        if (const std::string why = MissingTool(tool, package); !why.empty())
            GTEST_SKIP() << why;
    const std::string launcher = Installed("share/applications/qelvar.desktop");
    auto r = RunShell("desktop-file-validate " + launcher);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "warnings count too";
    const std::string text = ReadFileBytes(launcher);
    for (const char* line :
         {"\nExec=qelvar\n", "\nIcon=qelvar\n", "\nCategories=Settings;HardwareSettings;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // The description, and with it the launcher and icon it names in the installed tree.
    r = RunShell("appstreamcli validate --no-net " +
                 Installed("share/metainfo/org.qelvar.qelvar.metainfo.xml"));
    EXPECT_EQ(r.status, 0) << r.output;
    r = RunShell("appstreamcli validate-tree --no-net " + Prefix());
    EXPECT_EQ(r.status, 0) << r.output;

    // The autostart entry the program writes, for an awkward program path.
    test::TempDir config;
    const std::string entry = config.File("qelvar.desktop");
    ASSERT_TRUE(test::WriteFileBytes(entry, AutostartEntryText("/opt/my \"q\" $apps/100%/qelvar")));
    r = RunShell("desktop-file-validate " + entry);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

TEST_F(InstallTest, TheLaunchersCommandStartsTheInstalledProgram) {
    // The program runs from the launcher's command (looked up in the prefix's bin folder) in
    // demo mode until a second start with --kill ends it: it exits with 0 only when it found
    // its skin, icons and texts in the installed layout.
    const std::string bin = Installed("bin/qelvar");
    const auto r = RunShell("export QT_QPA_PLATFORM=offscreen; timeout 60 " + bin +
                            " --virtual & pid=$!; "
                            "for i in $(seq 1 100); do sleep 0.2; kill -0 $pid 2>/dev/null || "
                            "break; " +
                            bin + " --kill; done; wait $pid");
    EXPECT_EQ(r.status, 0) << r.output;
    const auto ctl = RunShell(Installed("bin/qelvarctl") + " --virtual info");
    EXPECT_EQ(ctl.status, 0) << ctl.output;
}

} // namespace
} // namespace qelvar
