#include "maintenance/DataBackup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "data/BirthdayFile.h"
#include "platform/help/ChmFile.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/StoreFile.h"
#include "support/StoreRows.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

using test::readBytes;
using test::TempFolder;

void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// `count` people in the Birthday file of `folder`, in one transaction.
void addPeople(const std::filesystem::path& folder, int count) {
    ErrorManager errors;
    FileAccessManager people(birthdayFile(), errors, folder);
    ASSERT_TRUE(people.open());
    ASSERT_TRUE(people.beginTransaction());
    for (int i = 0; i < count; ++i) {
        people.buffer().clear();
        people.buffer().setText(bir::LASTNAME, "Person " + std::to_string(i));
        people.buffer().setText(bir::NOTES, std::string(40, 'n'));
        ASSERT_TRUE(people.insert());
    }
    ASSERT_TRUE(people.commitTransaction());
}

// Bytes that differ from one position to the next, so that a piece copied twice or left out
// shows.
std::string bytePattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

// What a copy holds: a record file's rows, a plain file's bytes.
std::vector<std::string> contentOf(const BackupItem& item, const std::filesystem::path& path) {
    if (item.recordFile) return test::storeRows(path);
    return {readBytes(path)};
}

// The help file and the Birthday file of a fresh folder: a plain file and a record file of
// several hundred kilobytes each.
struct TwoKindsFixture {
    TwoKindsFixture() {
        addPeople(folder.path(), 2000);
        write(folder / "ntx.chm", bytePattern(700001));
        std::filesystem::create_directory(drive);
    }
    static std::vector<BackupItem> items() {
        std::vector<BackupItem> out;
        for (const BackupItem& item : backupItems()) {
            const std::string name = item.name;
            if (name == "ntx.chm" || name == "BDAY.tps") out.push_back(item);
        }
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(drive))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    TempFolder folder;
    std::filesystem::path drive = folder / "drive";
};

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
    addPeople(t.path(), 3000);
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
    EXPECT_FALSE(why);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(t / "drive"))
        left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

// A file copied a few kilobytes at a time ends as its copy in one step: the same bytes, the
// same rows. It takes its real name only after its last step, and the part copied only grows,
// to 1 at the end.
TEST(DataBackup, ACopyInManySmallStepsEqualsTheCopyInOneStep) {
    TwoKindsFixture f;
    std::filesystem::create_directory(f.folder / "whole");
    for (const BackupItem& item : TwoKindsFixture::items()) {
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(backUpFile(item, f.folder.path(), f.folder / "whole"));
        const std::unique_ptr<FileCopy> copy = startBackUpFile(item, f.folder.path(), f.drive);
        int steps = 0;
        double part = 0;
        while (copy->step(16 * 1024)) {
            ++steps;
            EXPECT_GE(copy->fractionDone(), part);
            part = copy->fractionDone();
            EXPECT_LT(part, 1.0);
            EXPECT_FALSE(std::filesystem::exists(f.drive / item.name));
        }
        EXPECT_TRUE(copy->status()) << copy->status().error();
        EXPECT_GT(steps, 10);
        EXPECT_EQ(copy->fractionDone(), 1.0);
        const std::vector<std::string> whole = contentOf(item, f.folder / "whole" / item.name);
        EXPECT_EQ(whole, contentOf(item, f.folder / item.name));
        EXPECT_EQ(contentOf(item, f.drive / item.name), whole);
        if (item.recordFile) {
            EXPECT_EQ(test::integrityOf(f.drive / item.name), "ok");
        }
    }
    EXPECT_EQ(f.names(), (std::vector<std::string>{"BDAY.tps", "ntx.chm"}));
}

// A copy dropped half-way (the window closed, the program ending) takes its temporary file
// and journal with it and leaves the earlier copy as it was.
TEST(DataBackup, ACopyDroppedHalfWayLeavesTheEarlierCopyAsItWas) {
    TwoKindsFixture f;
    for (const BackupItem& item : TwoKindsFixture::items())
        ASSERT_TRUE(backUpFile(item, f.folder.path(), f.drive));
    // The files change after that copy; the dropped copy must not bring any of it over.
    addPeople(f.folder.path(), 1);
    write(f.folder / "ntx.chm", bytePattern(900001));
    for (const BackupItem& item : TwoKindsFixture::items()) {
        SCOPED_TRACE(item.name);
        const std::vector<std::string> earlier = contentOf(item, f.drive / item.name);
        ASSERT_NE(earlier, contentOf(item, f.folder / item.name));
        {
            const std::unique_ptr<FileCopy> copy = startBackUpFile(item, f.folder.path(), f.drive);
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(copy->step(16 * 1024));
            EXPECT_TRUE(std::filesystem::exists(temporaryNameFor(f.drive / item.name)));
        }
        EXPECT_EQ(contentOf(item, f.drive / item.name), earlier);
    }
    EXPECT_EQ(f.names(), (std::vector<std::string>{"BDAY.tps", "ntx.chm"}));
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
    EXPECT_TRUE(copyPlainFile(t / "a.txt", to));
    EXPECT_EQ(readBytes(to), std::string(200000, 'a'));

    write(t / "b.txt", "second");
    // A folder where the temporary file would go: the copy fails before touching `to`.
    std::filesystem::create_directory(temporaryNameFor(to));
    std::filesystem::create_directory(temporaryNameFor(to) / "x");
    EXPECT_FALSE(copyPlainFile(t / "b.txt", to));
    EXPECT_EQ(readBytes(to), std::string(200000, 'a'));
    std::filesystem::remove_all(temporaryNameFor(to));

    // A destination that takes no new files (a write-protected medium).
    const auto locked = t / "locked";
    std::filesystem::create_directory(locked);
    write(locked / "copy.txt", "earlier");
    ::chmod(locked.c_str(), 0500);
    if (::access((locked / "probe").c_str(), F_OK) != 0 && ::geteuid() != 0) {
        EXPECT_FALSE(copyPlainFile(t / "b.txt", locked / "copy.txt"));
        EXPECT_EQ(readBytes(locked / "copy.txt"), "earlier");
    }
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
}

}  // namespace
}  // namespace ntx
