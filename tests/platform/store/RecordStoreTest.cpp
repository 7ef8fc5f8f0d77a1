/*
 * Tests the record store on disk: missing files are created with owner-only permissions, and each
 * layout's fields and keys become table columns and indexes. Stored values read back, name lookups
 * ignore case, and month values are range-checked on both insert and update. Two threads sharing a
 * file see each other's writes, and a stale update is refused. Wrong passwords and files that are
 * not a valid store are refused without changing a byte, and an open falls back to read-only while
 * another connection holds the write lock. Each test builds a StoreFixture for its folder, thread
 * and recorded messages, and checks what was shown against what the calls returned.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/store/Sqlite.h"
#include "platform/store/StoreFile.h"
#include "platform/store/View.h"
#include "support/ScriptedServices.h"
#include "support/StoreFixture.h"

namespace ntx {
namespace {

using test::Person;
using test::readBytes;
using test::StoreFixture;
using test::ymd;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The temporary stream is flushed and closed at the end of the statement, so the bytes are on disk
// before the next line reads the file; binary mode keeps newlines unchanged.
void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Opens the file read-only so that inspecting the schema cannot change it, and returns column 0 of
// every result row as text; failures are recorded as non-fatal, and the caller then gets whatever
// rows were read.
std::vector<std::string> queryTexts(const std::filesystem::path& file, const std::string& sql) {
    SqliteDatabase db;
    EXPECT_EQ(db.open(file.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    SqliteStatement stmt;
    EXPECT_EQ(stmt.prepare(db, sql), SQLITE_OK) << db.errorMessage();
    std::vector<std::string> out;
    while (stmt.step() == SQLITE_ROW) out.emplace_back(stmt.columnText(0));
    return out;
}

// Counts every entry of the folder, subfolders included, by measuring the distance from its
// iterator to the default end iterator.
std::size_t filesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(RecordStore, MissingFilesAreCreatedEmptyAndPrivateWithoutAMessage) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    ASSERT_TRUE(s.reminders().open());
    EXPECT_TRUE(s.messages.shown.empty());
    EXPECT_EQ(s.people().recordCount(), 0);
    EXPECT_EQ(s.reminders().recordCount(), 0);
    for (const char* name : {"BDAY.tps", "REMS.tps"}) {
        struct stat st {};
        ASSERT_EQ(::stat((s.folder / name).c_str(), &st), 0) << name;
        // Only the permission bits are compared: 0600 means the owner alone can read and write.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(filesIn(s.folder.path()), 2u);  // nothing else is left behind
}

TEST(RecordStore, OnDiskSchemaNamesTablesColumnsAndIndexesAfterTheLayout) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open() && s.reminders().open());
    struct Case {
        const FileDef* def;
        const char* file;
    };
    for (const Case& c : {Case{&birthdayFile(), "BDAY.tps"}, Case{&reminderFile(), "REMS.tps"}}) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> columns;
        for (const FieldDef& f : c.def->fields) columns.emplace_back(f.name);
        columns.emplace_back(c.def->memoName);
        for (int field : sortedFields(*c.def))
            columns.emplace_back(std::string(c.def->fields[field].name) + "_SORT");
        columns.emplace_back(kSortCheckColumn);
        EXPECT_THAT(
            queryTexts(s.folder / c.file, "SELECT name FROM pragma_table_info('" +
                                              std::string(c.def->label) + "') ORDER BY cid"),
            ElementsAreArray(columns));
        std::vector<std::string> keys;
        for (const KeyDef& k : c.def->keys) {
            keys.emplace_back(k.name);
            // A key with a month field gets a second index, named with "ByMonth", directly after
            // its own; ordering sqlite_master by rowid gives creation order.
            if (k.monthField >= 0) keys.emplace_back(std::string(k.name) + "ByMonth");
        }
        keys.emplace_back(kStaleSortKeysIndex);
        EXPECT_THAT(
            queryTexts(s.folder / c.file,
                       "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                           std::string(c.def->label) + "' ORDER BY rowid"),
            ElementsAreArray(keys));
    }
    // The MonthKey index keeps AGE descending in its definition.
    EXPECT_THAT(
        queryTexts(s.folder / "BDAY.tps", "SELECT sql FROM sqlite_master WHERE name = 'MonthKey'"),
        ElementsAreArray({HasSubstr("\"AGE\" DESC")}));
}

TEST(RecordStore, ValuesRoundTripThroughTheFile) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    RecordBuffer& b = s.people().buffer();
    b.clear();
    b.setText(bir::LASTNAME, "Ørsted");
    b.setText(bir::FIRSTNAME, "Hans");
    b.setDate(bir::DOB, ymd(1801, 8, 14));
    b.setNumber(bir::AGE, 123);
    b.setNumber(bir::SPAREDECIMAL, -1234567);  // -12345.67
    b.setNumber(bir::TIMEBORN, composeTime(23, 59, 59, 99));
    const std::string memo(2000, 'm');
    b.setMemo(memo + "cut");
    ASSERT_TRUE(s.people().insert());
    const RecordValues written = b.values();

    b.clear();
    // The lookup uses different case, including ø for Ø, so a match shows that the name key
    // ignores case.
    b.setText(bir::LASTNAME, "ørsted");
    b.setText(bir::FIRSTNAME, "HANS");
    ASSERT_EQ(s.people().fetch(birkey::NameKey), true);
    EXPECT_EQ(b.values(), written);
    EXPECT_EQ(b.memo(), memo);
    EXPECT_EQ(b.number(bir::SPAREDECIMAL), -1234567);
    // Fields that were never set read back as zero.
    EXPECT_EQ(b.number(bir::UPDATEAGE), 0);
    EXPECT_EQ(b.number(bir::SKIPPRINTBIRTH), 0);
}

TEST(RecordStore, ReminderMonthTagOutsideOneToTwelveIsARangeError) {
    StoreFixture s;
    ASSERT_TRUE(s.reminders().open());
    RecordBuffer& b = s.reminders().buffer();
    for (int month : {0, 13, -1}) {
        SCOPED_TRACE(month);
        b.clear();
        b.setText(rem::DESCRIPTION, "Dentist");
        b.setNumber(rem::MONTHTAG2, month);
        // Cleared for each month, so that each rejected insert must show exactly one message.
        s.messages.shown.clear();
        // shown() displays the failure and returns the same status, which must be a failure.
        EXPECT_FALSE(s.reminders().errors().shown(s.reminders().insert()));
        ASSERT_EQ(s.messages.shown.size(), 1u);
        EXPECT_EQ(s.messages.shown[0].caption, "Range Error");
        EXPECT_EQ(s.messages.shown[0].text, "The value of REM:MonthTag2 must be in range 1 .. 12.");
    }
    // None of the rejected inserts left a row behind.
    EXPECT_EQ(s.reminders().recordCount(), 0);
    // The two ends of the range, 1 and 12, are both accepted.
    for (int month : {1, 12}) {
        b.clear();
        b.setNumber(rem::MONTHTAG2, month);
        EXPECT_TRUE(s.reminders().insert());
    }
    // The buffer still holds the last inserted record (month 12), so the update targets it.
    b.setNumber(rem::MONTHTAG2, 13);  // an update is validated too
    EXPECT_FALSE(s.reminders().errors().shown(s.reminders().update()));
    EXPECT_EQ(s.messages.shown.back().caption, "Range Error");
}

TEST(RecordStore, TwoThreadsSeeEachOthersWritesAndAStaleUpdateIsRefused) {
    StoreFixture s;
    // The second thread has its own file managers on the same folder; its birthday manager is a
    // separate handle on BDAY.tps.
    ThreadContext& other = s.threads.start();
    FileAccessManager& mine = s.people();
    FileAccessManager& theirs = other.files().birthdays();
    ASSERT_TRUE(mine.open() && theirs.open());
    s.addPerson({.last = "Smith", .first = "Ann"});

    // The other thread types the name in different case and still finds the record.
    theirs.buffer().setText(bir::LASTNAME, "SMITH");
    theirs.buffer().setText(bir::FIRSTNAME, "ann");
    ASSERT_EQ(theirs.fetch(birkey::NameKey), true);  // sees the other thread's insert
    theirs.buffer().setText(bir::NOTES, "changed elsewhere");
    ASSERT_TRUE(theirs.update());

    // My buffer still holds the record as I wrote it: my update must not undo theirs.
    mine.buffer().setText(bir::NOTES, "mine");
    EXPECT_FALSE(mine.errors().shown(mine.update()));
    ASSERT_FALSE(s.messages.shown.empty());
    EXPECT_EQ(s.messages.shown.back().caption, "Record Update Error");
    EXPECT_THAT(s.messages.shown.back().text, HasSubstr("changed by another"));
    // A fresh fetch loads the other thread's version, after which an update is accepted.
    ASSERT_EQ(mine.fetch(birkey::NameKey), true);
    EXPECT_EQ(mine.buffer().text(bir::NOTES), "changed elsewhere");

    // After a fresh read the update goes through; a delete by the other thread is seen.
    mine.buffer().setText(bir::NOTES, "mine");
    EXPECT_TRUE(mine.update());
    ASSERT_EQ(theirs.fetch(birkey::NameKey), true);
    EXPECT_TRUE(theirs.remove());
    // The record is already gone, so this delete fails; the count of 0 shows nothing was
    // recreated.
    EXPECT_FALSE(mine.errors().shown(mine.remove()));
    EXPECT_EQ(s.messages.shown.back().caption, "Record Delete Error");
    EXPECT_EQ(mine.recordCount(), 0);
    // The other thread's file is closed before its context is ended.
    theirs.close();
    s.threads.end(other.number());
}

TEST(RecordStore, TwoPeopleWithTheSameNameAreBothKept) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    s.addPerson({.last = "Smith", .first = "John", .dob = ymd(1980, 3, 15)});
    s.addPerson({.last = "Smith", .first = "John", .dob = ymd(1990, 7, 1)});
    // NameKey does not reject duplicates: both records with the same name are stored.
    EXPECT_EQ(s.people().recordCount(), 2);
}

TEST(RecordStore, TheOwnerPasswordIsNeededToOpenTheBirthdayFile) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    s.people().close();
    const std::string before = readBytes(s.folder / "BDAY.tps");

    // A copy of the real layout that differs only in its owner password.
    FileDef intruder = birthdayFile();
    intruder.ownerPassword = "Wrong";
    FileAccessManager other(intruder, s.thread.errors(), s.folder.path());
    EXPECT_FALSE(openShowing(other));
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "File Access Error");
    EXPECT_EQ(s.messages.shown[0].text,
              "File BDAY.tps could not be opened.  Error: the owner password does not match.");
    // The refused open leaves the file byte-for-byte unchanged.
    EXPECT_EQ(readBytes(s.folder / "BDAY.tps"), before);
}

// A file under the record file's name that is not a valid store is reported and left
// exactly as it was.
TEST(RecordStore, AFileThatIsNotAValidStoreIsNeverTouched) {
    StoreFixture source;
    ASSERT_TRUE(source.people().open() && source.reminders().open());
    // 300 rows make the file larger than 8192 bytes, so that the half-length copy below still has
    // real content and is not just a header.
    for (int i = 0; i < 300; ++i)
        source.addPerson(
            {.last = "Person" + std::to_string(i), .first = "X", .dob = ymd(1970, 1, 1 + i % 28)});
    source.people().close();
    source.reminders().close();
    const std::string valid = readBytes(source.folder / "BDAY.tps");
    ASSERT_GT(valid.size(), 8192u);

    std::string otherSqlite;
    {
        test::TempFolder tmp;
        SqliteDatabase db;
        ASSERT_EQ(db.open((tmp / "x.db").string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
                  SQLITE_OK);
        // The foreign database has a table named BDAY, so a matching table name alone is not
        // enough for the file to be accepted.
        db.exec("CREATE TABLE BDAY (x); INSERT INTO BDAY VALUES (1);");
        db.close();
        otherSqlite = readBytes(tmp / "x.db");
    }
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "Dear diary, today I met a birthday book.\n"},
        {"another program's SQLite file", otherSqlite},
        {"truncated copy", valid.substr(0, valid.size() / 2)},
        {"the reminder file under the birthday file's name", readBytes(source.folder / "REMS.tps")},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Each case gets a fresh fixture, so its folder holds only the file written here.
        StoreFixture s;
        writeBytes(s.folder / "BDAY.tps", bytes);
        EXPECT_FALSE(openShowing(s.people()));
        ASSERT_EQ(s.messages.shown.size(), 1u);
        EXPECT_EQ(s.messages.shown[0].caption, "File Access Error");
        EXPECT_THAT(s.messages.shown[0].text,
                    ::testing::StartsWith("File BDAY.tps could not be opened.  Error: "));
        EXPECT_EQ(readBytes(s.folder / "BDAY.tps"), bytes);
        // Exactly one entry remains: the refused open created nothing alongside the file.
        EXPECT_EQ(filesIn(s.folder.path()), 1u);
    }
}

TEST(RecordStore, AFileThatCannotBeCreatedIsReported) {
    test::TempFolder tmp;
    RecordedMessages messages;
    ErrorManager errors(&messages);
    // The folder does not exist, so the file cannot be created in it.
    FileAccessManager m(reminderFile(), errors, tmp / "no such folder");
    const Status opened = openShowing(m);
    EXPECT_FALSE(opened);
    // The caller gets the failure it showed.
    EXPECT_EQ(opened.failure().code, ErrorCode::FileCreationError);
    // The error is the system's text for a missing path, and the shown message wraps the same
    // text.
    EXPECT_EQ(opened.error(), "No such file or directory");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "File Creation Error");
    EXPECT_EQ(messages.shown[0].text, "Error: (No such file or directory) creating REMS.tps.");
}

// Store calls never show a message: each failure is recorded as the thread's last error and
// returned with what its standard message names, and the caller that shows it gets the
// message the user has always seen, once.
TEST(RecordStore, AFailureIsReturnedAndRecordedButOnlyShownByTheCaller) {
    struct Case {
        const char* name;
        std::function<Failure(StoreFixture&)> fail;
        ErrorCode code;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"an open of a file that is no store",
         [](StoreFixture& s) {
             writeBytes(s.folder / "REMS.tps", "not a record file");
             return s.reminders().open().failure();
         },
         ErrorCode::FileAccessError, "File Access Error",
         "File REMS.tps could not be opened.  Error: "},
        {"an insert out of range",
         [](StoreFixture& s) {
             EXPECT_TRUE(s.reminders().open());
             s.reminders().buffer().clear();
             s.reminders().buffer().setNumber(rem::MONTHTAG2, 13);
             return s.reminders().insert().failure();
         },
         ErrorCode::RangeError, "Range Error",
         "The value of REM:MonthTag2 must be in range 1 .. 12."},
        {"a delete with no record read",
         [](StoreFixture& s) {
             EXPECT_TRUE(s.people().open());
             s.people().buffer().clear();
             return s.people().remove().failure();
         },
         ErrorCode::RecordDeleteError, "Record Delete Error",
         "An error was experienced deleting a record.|File: BDAY.tps|Error: no record has been "
         "read."},
        {"a read of a closed file",
         [](StoreFixture& s) { return s.people().recordCount().failure(); },
         ErrorCode::RecordReadError, "Record Retrieval Error",
         "An error was experienced reading a record.|File: BDAY.tps|Error: the file is not "
         "open."},
        {"a filter that cannot be read",
         [](StoreFixture& s) {
             // The filter expression ends after its operator, so it cannot be parsed.
             return View(s.people(), {-1, "BIR:AGE >"}).filterFailure();
         },
         ErrorCode::FilterError, "Filter Error", "The records of BDAY.tps could not be selected.|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture s;
        // Each lambda only returns the failure; nothing may be shown until show() is called below.
        const Failure failed = c.fail(s);
        EXPECT_EQ(failed.code, c.code);
        EXPECT_TRUE(s.messages.shown.empty());
        // The thread's error manager has recorded the same code as its last error.
        EXPECT_EQ(s.thread.errors().lastError(), c.code);
        s.thread.errors().show(failed);
        ASSERT_EQ(s.messages.shown.size(), 1u);
        EXPECT_EQ(s.messages.shown[0].caption, c.caption);
        EXPECT_THAT(s.messages.shown[0].text, ::testing::StartsWith(c.text));
    }
}

TEST(RecordStore, AFileLockedByAnotherProgramOpensReadOnlyAfterTheMessage) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    s.addPerson({.last = "Smith", .first = "Ann"});
    s.people().close();

    SqliteDatabase holder;  // another program in the middle of a write
    ASSERT_EQ(holder.open((s.folder / "BDAY.tps").string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock and keeps it until the rollback, so other
    // connections can read the file but cannot write to it.
    ASSERT_EQ(holder.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    // A short 200 ms limit keeps the test from running long before the open gives up on write
    // access.
    s.people().setLockRecoveryTime(std::chrono::milliseconds(200));
    ASSERT_TRUE(openShowing(s.people()));
    EXPECT_TRUE(s.people().isReadOnly());
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "Access Denied");
    EXPECT_EQ(s.messages.shown[0].text,
              "Could not get write access to BDAY.tps so trying read-only.");
    EXPECT_EQ(s.people().recordCount(), 1);  // reading works

    // Writing is refused with a message.
    s.people().buffer().clear();
    s.people().buffer().setText(bir::LASTNAME, "Jones");
    // The returned status and the shown message both carry the read-only reason.
    const Status refused = s.people().errors().shown(s.people().insert());
    EXPECT_EQ(refused.failure().code, ErrorCode::RecordInsertError);
    EXPECT_THAT(refused.error(), HasSubstr("reading only"));
    EXPECT_EQ(s.messages.shown.back().caption, "Record Insert Error");
    EXPECT_THAT(s.messages.shown.back().text, HasSubstr("reading only"));
    // Releasing the lock does not turn the open back to writable; the count is unchanged, so the
    // refused insert added no row.
    holder.exec("ROLLBACK");
    EXPECT_EQ(s.people().recordCount(), 1);
}

}  // namespace
}  // namespace ntx
