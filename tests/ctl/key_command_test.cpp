// qelvarctl keys, run as a program: it finds its language file beside itself.
#include "support/user_folders_sandbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace qelvar {
namespace {

// The status stays -1 when the pipe cannot be opened, which no exit code can equal.
struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

// The command runs through the shell, which joins standard error to standard output, so an error
// message counts as a line too.
RunResult RunCtl(const std::string& arguments) {
    RunResult result;
    std::string command = std::string(QELVAR_PROGRAM_DIR) + "/qelvarctl " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::string output;
    char buffer[4096];
    size_t n;
    // The output is read to its end before pclose, so the program can neither block on a full pipe
    // nor lose its reader early.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = ::pclose(pipe);
    // WEXITSTATUS means something only after a normal exit, so an end by signal becomes -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        result.lines.push_back(line);
    return result;
}

// The line's whitespace-separated columns, the name being the rest of the line.
std::vector<std::string> Columns(const std::string& line) {
    std::istringstream in(line);
    // Only the first four columns are single words. A name such as "Print Screen" holds a space
    // and must be taken as the rest of the line.
    std::vector<std::string> columns(4);
    for (std::string& c : columns)
        in >> c;
    std::string name;
    std::getline(in >> std::ws, name);
    columns.push_back(name);
    return columns;
}

TEST(KeyCommandTest, ListsEveryKeyOfTheKeyboardViewWithItsName) {
    test::UserFoldersSandbox sandbox;
    RunResult run = RunCtl("keys");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u + 106 + 9 + 1);
    using Row = std::vector<std::string>;
    EXPECT_EQ(Columns(run.lines[1]), (Row{"1058", "0x01E", "0x1E", "64", "A"}));
    // For an extended key the third column is the low byte with 0x80 set: 0x137 gives 0x37 + 0x80
    // = 0xB7.
    EXPECT_EQ(Columns(run.lines[65]), (Row{"1091", "0x137", "0xB7", "14", "Print Screen"}));
    EXPECT_EQ(Columns(run.lines[98]), (Row{"1104", "0x145", "0xC5", "38", "Num Lock"}));
    EXPECT_EQ(Columns(run.lines[107]), (Row{"1000", "0x200", "0x100", "125", "G1"}));
    EXPECT_EQ(Columns(run.lines[116]), (Row{"1174", "-", "-", "110", "Fn"}));
    for (const std::string& line : run.lines)
        EXPECT_EQ(line.find("#Error"), std::string::npos) << line;
}

TEST(KeyCommandTest, RefusesArguments) {
    EXPECT_EQ(RunCtl("keys extra").status, 2);
}

} // namespace
} // namespace qelvar
