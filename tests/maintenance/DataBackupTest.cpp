#include "maintenance/DataBackup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/store/StoreFile.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

using test::readBytes;
using test::TempFolder;

void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

TEST(DataBackup, TheFilesInTheirOrderWithTheProgressAfterEach) {
    std::vector<std::pair<std::string, int>> items;
    for (const BackupItem& item : backupItems()) items.emplace_back(item.name, item.progressAfter);
    const std::vector<std::pair<std::string, int>> expected = {
        {"NTX.ini", 5},   {"ntx.chm", 10},  {"viewlic.txt", 15},
        {"BDAY.tps", 35}, {"REMS.tps", 75}, {"NTX107.exe", 100}};
    EXPECT_EQ(items, expected);
}

TEST(DataBackup, ADriveLetterLeadsToItsFolder) {
    const char* saved = std::getenv("NATALIX_DRIVE_ROOT");
    const std::string keep = saved ? saved : "";
    ::unsetenv("NATALIX_DRIVE_ROOT");
    EXPECT_EQ(driveRoot('X'), std::filesystem::path("/mnt/x"));
    ::setenv("NATALIX_DRIVE_ROOT", "/media/drives", 1);
    EXPECT_EQ(backupFolder('E'), std::filesystem::path("/media/drives/E/BirthBup"));
    EXPECT_EQ(backupFolderText('E'), "E:\\BirthBup");
    if (saved) {
        ::setenv("NATALIX_DRIVE_ROOT", keep.c_str(), 1);
    } else {
        ::unsetenv("NATALIX_DRIVE_ROOT");
    }
}

// A copy replaces the earlier one whole; a copy that cannot be made leaves the earlier one
// and no half file under the real name or a temporary one.
TEST(DataBackup, ACopyReplacesTheEarlierOneWholeOrNotAtAll) {
    TempFolder t;
    const auto to = t / "copy.txt";
    write(t / "a.txt", std::string(200000, 'a'));
    write(to, "earlier copy");
    EXPECT_EQ(copyPlainFile(t / "a.txt", to), std::nullopt);
    EXPECT_EQ(readBytes(to), std::string(200000, 'a'));

    write(t / "b.txt", "second");
    // A folder where the temporary file would go: the copy fails before touching `to`.
    std::filesystem::create_directory(temporaryNameFor(to));
    std::filesystem::create_directory(temporaryNameFor(to) / "x");
    EXPECT_NE(copyPlainFile(t / "b.txt", to), std::nullopt);
    EXPECT_EQ(readBytes(to), std::string(200000, 'a'));
    std::filesystem::remove_all(temporaryNameFor(to));

    // A destination that takes no new files (a write-protected medium).
    const auto locked = t / "locked";
    std::filesystem::create_directory(locked);
    write(locked / "copy.txt", "earlier");
    ::chmod(locked.c_str(), 0500);
    if (::access((locked / "probe").c_str(), F_OK) != 0 && ::geteuid() != 0) {
        EXPECT_NE(copyPlainFile(t / "b.txt", locked / "copy.txt"), std::nullopt);
        EXPECT_EQ(readBytes(locked / "copy.txt"), "earlier");
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
}

}  // namespace
}  // namespace ntx
