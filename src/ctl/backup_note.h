// Tells, after a command overwrote the keyboard's configuration, where the backup made before
// it lies: the newest backup when it is not the one that was newest before the command.
#pragma once

#include "ctl/ctl.h"

#include <string>

namespace qelvar::ctl {

class BackupNote {
public:
    BackupNote(); // notes the newest backup now
    void Print(Context& ctx) const;

private:
    std::string before_;
};

} // namespace qelvar::ctl
