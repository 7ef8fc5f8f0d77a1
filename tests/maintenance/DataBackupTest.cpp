#include "maintenance/DataBackup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdlib>
#include <fstream>

#include "data/BirthdayFile.h"
#include "platform/help/ChmFile.h"
#include "platform/store/FileAccessManager.h"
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

// The help page of the backup names every file the backup copies and says what becomes of a
// letter typed in lower case.
TEST(DataBackup, TheHelpPageNamesEveryFileCopied) {
    const ChmFile::Opened help = ChmFile::open(NATALIX_HELP_FILE);
    ASSERT_TRUE(help.file) << help.detail;
    const auto page = help.file->keywordPage("Backup");
    ASSERT_TRUE(page);
    const std::string* text = help.file->read(*page);
    ASSERT_NE(text, nullptr);
    for (const BackupItem& item : backupItems())
        EXPECT_NE(text->find(item.name), std::string::npos) << item.name;
    EXPECT_EQ(text->find("must be a capital letter"), std::string::npos);
    EXPECT_NE(text->find("lower case"), std::string::npos);
}

// A record file copied to a drive that fills up half-way: an error, and neither the
// temporary copy nor its journal stays on the drive.
TEST(DataBackup, ARecordFileCopyThatRunsOutOfSpaceLeavesNothingBehind) {
    TempFolder t;
    std::filesystem::create_directory(t / "drive");
    {
        ErrorManager errors;
        FileAccessManager people(birthdayFile(), errors, t.path());
        ASSERT_TRUE(people.open());
        ASSERT_TRUE(people.beginTransaction());
        for (int i = 0; i < 3000; ++i) {
            people.buffer().clear();
            people.buffer().setText(bir::LASTNAME, "Person " + std::to_string(i));
            people.buffer().setText(bir::NOTES, std::string(40, 'n'));
            ASSERT_TRUE(people.insert());
        }
        ASSERT_TRUE(people.commitTransaction());
    }
    ASSERT_GT(std::filesystem::file_size(t / "BDAY.tps"), 256u * 1024);
    // Files of this process cannot grow beyond 64 KiB: a write past it fails as on a full disk.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto why = backUpFile(backupItems()[3], t.path(), t / "drive");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_NE(why, std::nullopt);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(t / "drive"))
        left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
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
