// The names of time-stamped backups: profile files named after the moment they were made, so
// that they sort by time and never replace one another.
#pragma once

#include <ctime>
#include <string>

namespace qelvar {

// "backup-YYYYMMDD-HHMMSS.fwc" for a local time, with "-TRIGGER" after the time when a trigger
// is named, and "-2", "-3"... before the extension for the second, third... backup of the same
// second (sequence 1 has no number).
std::string BackupFileName(const std::tm& localTime, int sequence,
                           const std::string& trigger = std::string());

} // namespace qelvar
