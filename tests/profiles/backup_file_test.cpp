/*
 * Checks how backup files are named and that a backup of the virtual keyboard is a valid profile
 * file. The name is built from a time and a number, and the path function raises that number until
 * it finds a free name.
 */
#include "profiles/backup_file.h"

#include "device/keyboard_discovery.h"
#include "model/lighting.h"
#include "profiles/profile_file.h"
#include "support/temp_dir.h"
#include "support/virtual_keyboard_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

using test::TempDir;
using test::WriteFileBytes;

TEST(BackupFileTest, NamesCarryTheMomentAndANumberWhenTheSecondIsTaken) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(BackupFileName(t, 1), "backup-20240305-070809.fwc");
    EXPECT_EQ(BackupFileName(t, 2), "backup-20240305-070809-2.fwc");

    TempDir dir;
    // Reads the fields as local time, which is what the file name shows.
    const std::time_t when = std::mktime(&t);
    EXPECT_EQ(NewBackupPath(dir.Path(), when), dir.File("backup-20240305-070809.fwc"));
    ASSERT_TRUE(WriteFileBytes(dir.File("backup-20240305-070809.fwc"), "old"));
    ASSERT_TRUE(WriteFileBytes(dir.File("backup-20240305-070809-2.fwc"), "old"));
    // Numbers 1 and 2 are taken, so 3 is next. The trailing slash must not be doubled.
    EXPECT_EQ(NewBackupPath(dir.Path() + "/", when), dir.File("backup-20240305-070809-3.fwc"));
}

class DeviceBackupTest : public test::VirtualKeyboardTest {};

TEST_F(DeviceBackupTest, TheKeyboardsConfigurationIsWrittenToANewValidFile) {
    AddKeyboard();
    Connect();
    ReadArrivalFacts();
    TempDir dir;
    const std::string first = WriteDeviceBackup(dir.Path());
    const std::string second = WriteDeviceBackup(dir.Path());
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second); // never over an earlier backup
    EXPECT_EQ(std::filesystem::path(first).parent_path(), dir.Path());
    EXPECT_EQ(ValidateProfileFile(first), 1);
    EXPECT_EQ(ValidateProfileFile(second), 1);

    // Without the keyboard nothing is written.
    keyboard_->Unplug();
    TempDir empty;
    EXPECT_EQ(WriteDeviceBackup(empty.Path()), "");
    // Not even an empty or partial file may stay behind.
    EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
}

} // namespace
} // namespace qelvar
