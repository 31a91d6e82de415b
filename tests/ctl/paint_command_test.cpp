// qelvarctl paint against one virtual keyboard kept in a state file, in a private user folder.
#include "support/run_ctl.h"
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

namespace qelvar {
namespace {

using test::RunCtl;

class PaintCommandTest : public ::testing::Test {
protected:
    test::CtlResult Ctl(const std::string& args) {
        return RunCtl("--virtual-state=" + folders_.Dir().File("kb.state") + " " + args);
    }
    std::string UserModeFile(int profile) const {
        // The virtual keyboard's own working files live beside its state file.
        return test::ReadFileBytes(folders_.Dir().File("kb.state.d") + "/UserDengColor_" +
                                   std::to_string(profile) + ".userd");
    }
    test::UserFoldersSandbox folders_;
};

TEST_F(PaintCommandTest, PaintsNamedKeysAndKeepsThemInTheCurrentUserMode) {
    auto painted = Ctl("paint A=9,9,9 Esc=0,0,255 G2=1,2,3 Fn=4,5,6 ==7,8,9");
    ASSERT_EQ(painted.status, 0) << painted.output;
    EXPECT_NE(painted.output.find("mode is 20"), std::string::npos); // not shown in mode 1
    ASSERT_EQ(Ctl("lighting --mode 20").status, 0);
    const std::string shown = Ctl("lighting").output;
    for (const char* line : {"    9,9,9  A\n", "    0,0,255  Esc\n", "    4,5,6  Fn\n",
                             "    1,2,3  G1-G9\n", "    7,8,9  =\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
    const std::string file = UserModeFile(0);
    EXPECT_NE(file.find("\n64=9,9,9,0"), std::string::npos);
    EXPECT_NE(file.find("\n110=4,5,6,0"), std::string::npos);

    // Every key of another profile at once, one key on top, and the file left alone.
    const std::string before = UserModeFile(2);
    auto all = Ctl("paint --profile 2 --all 10,20,30 A=1,1,1 --no-save");
    ASSERT_EQ(all.status, 0) << all.output;
    ASSERT_EQ(Ctl("lighting --profile 2 --mode 20").status, 0);
    const std::string two = Ctl("lighting --profile 2").output;
    EXPECT_NE(two.find("    10,20,30  B, C, D"), std::string::npos) << two;
    EXPECT_NE(two.find("    1,1,1  A\n"), std::string::npos) << two;
    EXPECT_EQ(UserModeFile(2), before);
}

TEST_F(PaintCommandTest, RefusesWhatItCannotPaint) {
    for (const char* args : {"paint", "paint F13=1,2,3", "paint A=256,0,0", "paint A=1,2",
                             "paint A", "paint --all red", "paint --profile 3 A=1,2,3"})
        EXPECT_EQ(Ctl(args).status, 2) << args;
}

} // namespace
} // namespace qelvar
