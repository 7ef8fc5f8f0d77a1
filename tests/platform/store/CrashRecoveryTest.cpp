// A writer killed in the middle of a commit never locks the user out of a record file: the
// next open puts the file back as it was after the last whole commit, silently, and every
// person committed before is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <thread>

#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"
#include "platform/format/Dates.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/StoreFile.h"
#include "support/ScriptedServices.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

using test::TempFolder;

// Fills the buffer with the n-th record of a file: a person or a reminder.
void fillRecord(RecordBuffer& b, int n) {
    b.clear();
    const Date date = composeDate(n % 12 + 1, n % 28 + 1, 1950 + n % 60);
    if (&b.def() == &reminderFile()) {
        b.setText(rem::DESCRIPTION, "Reminder " + std::to_string(n));
        b.setDate(rem::DATE, date);
        b.setNumber(rem::MONTHTAG2, monthOf(date));
        b.setMemo(std::string(300, 'r'));
    } else {
        b.setText(bir::LASTNAME, "Person " + std::to_string(n));
        b.setText(bir::FIRSTNAME, "First");
        b.setDate(bir::DOB, date);
        b.setMemo(std::string(300, 'n'));
    }
}

std::int64_t countRows(const std::filesystem::path& file, const FileDef& def) {
    SqliteDatabase db;
    db.open(file.string(), SQLITE_OPEN_READONLY);
    SqliteStatement stmt;
    stmt.prepare(db, "SELECT count(*) FROM " + quoteIdentifier(def.label));
    return stmt.step() == SQLITE_ROW ? stmt.columnInt(0) : -1;
}

// What a stock SQLite connection (none of the program's functions) says of the file.
std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string result;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Opens the file as the program does; true when that happened without any message.
bool opensSilently(const TempFolder& folder, const FileDef& def) {
    RecordedMessages messages;
    ErrorManager errors(&messages);
    FileAccessManager file(def, errors, folder.path());
    const bool opened = file.open() && !file.isReadOnly();
    for (const auto& m : messages.shown) ADD_FAILURE() << m.caption << ": " << m.text;
    return opened && messages.shown.empty();
}

// In a child process: commits batches of `batch` records after `start`, telling the parent
// the committed total after each commit, until it is killed.
pid_t startWriter(const TempFolder& folder, const FileDef& def, std::int64_t start, int batch,
                  int reportFd) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ErrorManager errors;
    FileAccessManager file(def, errors, folder.path());
    if (!file.open()) ::_exit(2);
    for (std::int64_t total = start;; total += batch) {
        if (!file.beginTransaction()) ::_exit(3);
        for (int i = 0; i < batch; ++i) {
            fillRecord(file.buffer(), static_cast<int>(total) + i);
            if (!file.insert()) ::_exit(4);
        }
        if (!file.commitTransaction()) ::_exit(5);
        const std::int64_t committed = total + batch;
        if (::write(reportFd, &committed, sizeof committed) != sizeof committed) ::_exit(6);
    }
}

std::int64_t lastReported(int fd) {
    std::int64_t value = -1;
    std::int64_t last = -1;
    while (::read(fd, &value, sizeof value) == sizeof value) last = value;
    return last;
}

class CrashRecovery : public ::testing::TestWithParam<const FileDef*> {};

TEST_P(CrashRecovery, AWriterKilledAtAnyMomentLosesNothingCommitted) {
    const FileDef& def = *GetParam();
    TempFolder folder;
    const auto path = folder.path() / def.fileName;
    ASSERT_TRUE(opensSilently(folder, def));  // creates the file
    std::mt19937 random(20261212);
    std::int64_t committed = 0;
    constexpr int kBatch = 150;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = startWriter(folder, def, committed, kBatch, fds[1]);
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        const std::int64_t reported = lastReported(fds[0]);
        ::close(fds[0]);
        if (reported > committed) committed = reported;

        ASSERT_TRUE(opensSilently(folder, def));
        ASSERT_EQ(integrity(path), "ok");
        const std::int64_t rows = countRows(path, def);
        // A commit that ended just before the kill may not have been reported.
        EXPECT_TRUE(rows == committed || rows == committed + kBatch) << rows << " " << committed;
        committed = rows;
    }
}

// The state a crash leaves while a commit grows the file: page 1 already written with the
// grown size, the pages it adds not yet, the old pages in the journal.
TEST_P(CrashRecovery, PageOneWrittenButTheTailNot) {
    const FileDef& def = *GetParam();
    TempFolder folder;
    const auto path = folder.path() / def.fileName;
    {
        ErrorManager errors;
        FileAccessManager file(def, errors, folder.path());
        ASSERT_TRUE(file.open());
        for (int i = 0; i < 10; ++i) {
            fillRecord(file.buffer(), i);
            ASSERT_TRUE(file.insert());
        }
    }
    const std::string before = integrity(path);
    ASSERT_EQ(before, "ok");
    const pid_t child = ::fork();
    if (child == 0) {
        // A large transaction with a small page cache spills pages into the file; the
        // header is changed too, so page 1 is in the journal. Then the process dies.
        ErrorManager errors;
        FileAccessManager file(def, errors, folder.path());
        if (!file.open()) ::_exit(2);
        sqlite3_exec(file.database().handle(), "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
        if (!file.beginTransaction()) ::_exit(3);
        sqlite3_exec(file.database().handle(), "PRAGMA user_version = 2", nullptr, nullptr,
                     nullptr);
        for (int i = 10; i < 3000; ++i) {
            fillRecord(file.buffer(), i);
            if (!file.insert()) ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(hasJournal(path));

    // Page 1 claims more pages than the file holds, with a valid page count.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[100];
    f.read(reinterpret_cast<char*>(header), sizeof header);
    const auto pageSize = static_cast<std::uintmax_t>(header[16] << 8 | header[17]);
    const auto claimed =
        static_cast<std::uint32_t>(std::filesystem::file_size(path) / pageSize + 40);
    for (int i = 0; i < 4; ++i) {
        header[28 + i] = static_cast<unsigned char>(claimed >> (24 - 8 * i));
        header[92 + i] = header[24 + i];
    }
    f.seekp(0);
    f.write(reinterpret_cast<const char*>(header), sizeof header);
    f.close();

    ASSERT_TRUE(opensSilently(folder, def));
    EXPECT_EQ(integrity(path), "ok");
    EXPECT_EQ(countRows(path, def), 10);
    EXPECT_FALSE(hasJournal(path));
}

// A journal SQLite is done with (empty, or with the zeroed header of a writer killed before
// its first change reached the file) goes when the file is next opened; the file is intact.
TEST_P(CrashRecovery, AJournalSqliteIsDoneWithGoesOnTheNextOpen) {
    const FileDef& def = *GetParam();
    struct Case {
        const char* name;
        std::string journal;
    };
    for (const Case& c :
         {Case{"empty", ""}, Case{"zeroed header", std::string(4096, '\0')},
          Case{"zeroed header, pages after it", std::string(512, '\0') + std::string(4096, 'x')}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.path() / def.fileName;
        {
            ErrorManager errors;
            FileAccessManager file(def, errors, folder.path());
            ASSERT_TRUE(file.open());
            fillRecord(file.buffer(), 1);
            ASSERT_TRUE(file.insert());
        }
        std::ofstream(journalPath(path), std::ios::binary) << c.journal;
        ASSERT_TRUE(opensSilently(folder, def));
        EXPECT_FALSE(std::filesystem::exists(journalPath(path)));
        EXPECT_EQ(integrity(path), "ok");
        EXPECT_EQ(countRows(path, def), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothFiles, CrashRecovery,
                         ::testing::Values(&birthdayFile(), &reminderFile()),
                         [](const auto& p) { return std::string(p.param->label); });

}  // namespace
}  // namespace ntx
