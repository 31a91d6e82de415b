// Starting another program (the firmware update program): by its path with an argument list,
// never through a shell, detached from this process so that it keeps running on its own and
// is never left behind as a zombie. The interface lets the dialogs that start programs be
// tested with a starter that only records.
#pragma once

#include <string>
#include <vector>

namespace qelvar {

enum class ProgramCheck {
    kRunnable,      // an existing regular file that this user may execute
    kMissing,       // no such file
    kNotExecutable, // a folder, a special file, or a file without execute permission
};

// Whether the file at path can be started as a program.
ProgramCheck CheckProgram(const std::string& path);

enum class StartResult {
    kStarted,
    kMissing,
    kNotExecutable,
    kFailed, // the system refused to run it (a bad interpreter line, an unreadable format...)
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts `program` with `arguments` (the program's own name is not among them) in
    // `workingFolder` (the current folder when empty). kStarted only once the program itself
    // is running.
    virtual StartResult Start(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) = 0;
};

// The starter of this system: fork and exec, with the outcome of exec reported back through a
// pipe, and an intermediate process so that the program is adopted by the system at once.
class DetachedProgramStarter final : public ProgramStarter {
public:
    StartResult Start(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override;
};

} // namespace qelvar
