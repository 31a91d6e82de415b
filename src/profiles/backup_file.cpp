/*
 * Builds a backup's file name in the order that ParseBackupName takes apart again; trigger "apply"
 * with sequence 2 ends the name in "-apply-2.fwc".
 */
#include "profiles/backup_file.h"

#include <cstdio>

namespace qelvar {

std::string BackupFileName(const std::tm& t, int sequence, const std::string& trigger) {
    char name[64];
    std::snprintf(name, sizeof name, "backup-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string result = name;
    if (!trigger.empty())
        result += "-" + trigger;
    if (sequence > 1)
        result += "-" + std::to_string(sequence);
    return result + ".fwc";
}

} // namespace qelvar
