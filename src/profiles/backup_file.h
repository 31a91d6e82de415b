// Time-stamped backups of the keyboard's configuration: profile files named after the moment
// they were made, so that a step that may lose the configuration (a firmware update, a write
// to the keyboard) can first keep what the keyboard holds.
#pragma once

#include <ctime>
#include <string>

namespace qelvar {

// "backup-YYYYMMDD-HHMMSS.fwc" for a local time, with "-2", "-3"... before the extension for
// the second, third... backup of the same second (sequence 1 has no number).
std::string BackupFileName(const std::tm& localTime, int sequence);

// A path in `folder` for a backup made at `when` that names no existing file (empty when
// every numbered name of that second is taken).
std::string NewBackupPath(const std::string& folder, std::time_t when);

// Reads the keyboard's configuration and writes it to a new backup file in `folder`. The path
// written, or an empty text when the keyboard could not be read or the file not written (no
// partial file is left).
std::string WriteDeviceBackup(const std::string& folder);

// The folder of the automatic backups: the user data folder's "backups".
std::string AutomaticBackupFolder();
// The keyboard's configuration kept before a step replaces it (an import): a device backup in
// AutomaticBackupFolder(), which is made when missing. The path written, or empty on failure.
std::string WriteAutomaticBackup();

} // namespace qelvar
