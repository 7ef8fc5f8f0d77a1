// Record files changed by other SQLite tools in ways the program never writes: a column that
// hides the row numbers, huge texts, numbers out of range, text in number columns, sort keys,
// triggers and indexes changed or dropped. Every open and read ends, and reads what the
// record layout allows; the filters of the reports select by the same values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <set>

#include "platform/store/Filter.h"
#include "platform/store/StoreFile.h"
#include "platform/store/View.h"
#include "support/Fixtures.h"

namespace ntx {
namespace {

using test::readAll;
using test::StoreFixture;
using test::ymd;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Runs SQL on the file through its own connection, as another program would.
void otherTool(const std::filesystem::path& file, const std::string& sql) {
    SqliteDatabase db;
    ASSERT_EQ(db.open(file.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(db.exec(sql), SQLITE_OK) << db.errorMessage() << "\n" << sql;
}

std::string queryText(const std::filesystem::path& file, const std::string& sql) {
    SqliteDatabase db;
    EXPECT_EQ(db.open(file.string(), SQLITE_OPEN_READONLY), SQLITE_OK);
    SqliteStatement stmt;
    EXPECT_EQ(stmt.prepare(db, sql), SQLITE_OK) << sql;
    std::string out;
    while (stmt.step() == SQLITE_ROW)
        out += (out.empty() ? "" : ",") + std::string(stmt.columnText(0));
    return out;
}

struct HostileFile : StoreFixture {
    std::filesystem::path bday = folder / "BDAY.tps";
    HostileFile() {
        EXPECT_TRUE(people().open());
        for (const char* last : {"Brown", "Miller", "Young"})
            addPerson({.last = last, .first = "A", .dob = ymd(1980, 3, 15)});
        people().close();
    }
    std::vector<std::string> byName(const std::string& filter = {}) {
        View v(people(), {birkey::NameKey, filter});
        return readAll(v, people());
    }
};

// A column named "rowid" and a row without sort keys: the open ends, the row takes its place
// and the store's writes reach the rows they mean.
TEST(HostileFiles, AColumnNamedRowidHidesNothingFromTheStore) {
    HostileFile s;
    otherTool(s.bday,
              "ALTER TABLE BDAY ADD COLUMN \"rowid\"; "
              "INSERT INTO BDAY (LASTNAME, FIRSTNAME) VALUES ('Adams', 'B')");
    ASSERT_TRUE(s.people().open());
    EXPECT_THAT(s.byName(), ElementsAre("Adams/B", "Brown/A", "Miller/A", "Young/A"));
    RecordBuffer& b = s.people().buffer();
    b.clear();
    b.setText(bir::LASTNAME, "miller");
    b.setText(bir::FIRSTNAME, "a");
    ASSERT_EQ(s.people().fetch(birkey::NameKey), true);
    b.setText(bir::LASTNAME, "Abbott");
    ASSERT_TRUE(s.people().update());
    EXPECT_THAT(s.byName(), ElementsAre("Abbott/A", "Adams/B", "Brown/A", "Young/A"));
    EXPECT_TRUE(s.messages.shown.empty());
}

// A column named "_rowid_" would hide the rows from the store: the file is refused, with the
// reason, and left as it is.
TEST(HostileFiles, AColumnHidingTheRowNumbersIsRefusedWithTheReason) {
    HostileFile s;
    otherTool(s.bday,
              "ALTER TABLE BDAY ADD COLUMN \"_rowid_\"; "
              "INSERT INTO BDAY (LASTNAME, FIRSTNAME) VALUES ('Adams', 'B')");
    EXPECT_FALSE(openShowing(s.people()));
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "File Access Error");
    EXPECT_THAT(s.messages.shown[0].text, HasSubstr("_rowid_"));
    EXPECT_EQ(queryText(s.bday, "SELECT count(*) FROM BDAY"), "4");
}

// Texts and the memo longer than their fields read cut to the field's width.
TEST(HostileFiles, HugeTextsReadCutToTheirFields) {
    HostileFile s;
    otherTool(s.bday,
              "UPDATE BDAY SET NOTESBIG = printf('%.*c', 5000000, 'n'), "
              "NOTES = printf('%.*c', 100000, 'x'), "
              "LASTNAME = 'Brown' || printf('%.*c', 100000, 'w') WHERE LASTNAME = 'Brown'");
    ASSERT_TRUE(s.people().open());
    View v(s.people(), {birkey::NameKey, "CLIP(BIR:NotesBig) > ''"});
    ASSERT_TRUE(v.next());
    const RecordBuffer& b = s.people().buffer();
    EXPECT_EQ(b.memo().size(), static_cast<std::size_t>(kMemoCapacity));
    EXPECT_EQ(b.text(bir::NOTES).size(), 45u);
    EXPECT_EQ(b.text(bir::LASTNAME), "Brown" + std::string(20, 'w'));
    EXPECT_FALSE(v.next());
    EXPECT_THAT(s.byName(),
                ElementsAre("Brown" + std::string(20, 'w') + "/A", "Miller/A", "Young/A"));
}

// Values another tool stores in number and date columns read within the field's type and
// range; a date outside the valid ones is no date. The filters select by the values read.
TEST(HostileFiles, NumbersReadWithinTheirFieldsAndFiltersAgree) {
    struct Case {
        const char* column;
        const char* stored;  // SQL
        int field;
        std::int64_t read;
    };
    const Case cases[] = {
        {"DOB", "1e308", bir::DOB, kNoDate},
        {"DOB", "-1e308", bir::DOB, kNoDate},
        {"DOB", "9e999", bir::DOB, kNoDate},  // infinity
        {"DOB", "-9223372036854775808", bir::DOB, kNoDate},
        {"DOB", "9223372036854775807", bir::DOB, kNoDate},
        {"DOB", "3", bir::DOB, kNoDate},
        {"DOB", "2994627", bir::DOB, kNoDate},
        {"DOB", "'1980-03-15'", bir::DOB, kNoDate},
        {"DOB", "''", bir::DOB, kNoDate},
        {"DOB", "x'0102'", bir::DOB, kNoDate},
        {"DOB", "65000.9", bir::DOB, 65000},
        {"AGE", "1e308", bir::AGE, 999},
        {"AGE", "-9223372036854775808", bir::AGE, -999},
        {"AGE", "'old'", bir::AGE, 0},
        {"MONTHTAG", "9223372036854775807", bir::MONTHTAG, 32767},
        {"TIMEBORN", "8640001", bir::TIMEBORN, kNoTime},
        {"SPARELONG1", "-1e308", bir::SPARELONG1, std::numeric_limits<std::int32_t>::min()},
        {"SPAREDECIMAL", "1e308", bir::SPAREDECIMAL, 9999999},
        {"SPAREDECIMAL", "-12.345", bir::SPAREDECIMAL, -1235},
        {"SKIPPRINTBIRTH", "'no'", bir::SKIPPRINTBIRTH, 0},
        {"SKIPPRINTBIRTH", "7", bir::SKIPPRINTBIRTH, 1},
        {"UPDATEAGE", "-3", bir::UPDATEAGE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        HostileFile s;
        otherTool(s.bday, std::string("UPDATE BDAY SET ") + c.column + " = " + c.stored +
                              " WHERE LASTNAME = 'Miller'");
        ASSERT_TRUE(s.people().open());
        RecordBuffer& b = s.people().buffer();
        b.clear();
        b.setText(bir::LASTNAME, "Miller");
        b.setText(bir::FIRSTNAME, "A");
        ASSERT_EQ(s.people().fetch(birkey::NameKey), true);
        EXPECT_EQ(b.number(c.field), c.read);
        // The SQL filter and the record read agree, whichever way the filter goes.
        const std::string name = s.people().def().qualifiedName(c.field);
        const std::string value = std::to_string(c.read);
        const double shown = static_cast<double>(c.read) /
                             (s.people().def().fields[c.field].scale > 0 ? 100.0 : 1.0);
        for (const std::string& filter :
             {name + " = " + value, name + " <> " + value, name + " = " + std::to_string(shown)}) {
            SCOPED_TRACE(filter);
            const auto parsed = Filter::parse(filter, s.people().def(), {});
            ASSERT_TRUE(parsed) << parsed.error();
            std::vector<std::string> expected;
            View all(s.people(), {birkey::NameKey});
            while (all.next()) {
                if (parsed->matches(s.people().buffer()))
                    expected.push_back(test::label(s.people().buffer()));
            }
            EXPECT_THAT(s.byName(filter), ElementsAreArray(expected));
        }
        EXPECT_TRUE(s.messages.shown.empty());
    }
}

// The integrity report's filter counts a person whose date of birth another tool made
// unreadable as one without a date; the name reports' filter keeps a person whose flag is
// not a number.
TEST(HostileFiles, ReportFiltersSeeWhatTheRecordsRead) {
    HostileFile s;
    otherTool(s.bday,
              "UPDATE BDAY SET DOB = '' WHERE LASTNAME = 'Brown';"
              "UPDATE BDAY SET DOB = 1e308 WHERE LASTNAME = 'Young';"
              "UPDATE BDAY SET SKIPPRINTBIRTH = 'no' WHERE LASTNAME = 'Miller'");
    ASSERT_TRUE(s.people().open());
    EXPECT_THAT(s.byName("BIR:SkipPrintBirth = 1 OR BIR:UpdateAge = 1 OR BIR:DOB = 0"),
                ElementsAre("Brown/A", "Young/A"));
    EXPECT_THAT(s.byName("BIR:SkipPrintBirth = 0"), ElementsAre("Brown/A", "Miller/A", "Young/A"));
    View month(s.people(), {birkey::BirthdayMonthKey, "MONTH(BIR:DOB) = 3"});
    EXPECT_THAT(readAll(month, s.people()), ElementsAre("Miller/A"));
}

// A key whose stored value is out of its field's range reads in range; paging through the
// key's order still visits every record once, forward and backward.
TEST(HostileFiles, PagingThroughANumberKeyEndsWithEveryRecordOnce) {
    HostileFile s;
    ASSERT_TRUE(s.people().open());
    for (int i = 0; i < 70; ++i)
        s.addPerson({.last = "P" + std::to_string(100 + i), .first = "A", .age = 20});
    s.people().close();
    otherTool(s.bday,
              "UPDATE BDAY SET AGE = 1e308 WHERE LASTNAME IN ('Brown', 'P150');"
              "UPDATE BDAY SET AGE = 'old' WHERE LASTNAME IN ('Young', 'P160');"
              "UPDATE BDAY SET AGE = 5000 WHERE LASTNAME = 'Miller'");
    ASSERT_TRUE(s.people().open());
    for (bool backward : {false, true}) {
        View v(s.people(), {birkey::ByAgeKey});
        const auto seen = readAll(v, s.people(), backward);
        EXPECT_EQ(seen.size(), 73u);
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 73u);
    }
}

// Sort keys written by another tool, and a name changed while the trigger that clears its
// sort key was dropped: the open puts back the triggers and indexes (after a copy of the
// file) and makes the keys again, so the order and the look-up by name are right.
TEST(HostileFiles, SortKeysTriggersAndIndexesChangedByOthersAreMadeAgain) {
    HostileFile s;
    otherTool(s.bday,
              "UPDATE BDAY SET LASTNAME_SORT = x'00' WHERE LASTNAME = 'Young';"
              "DROP TRIGGER LASTNAME_SORT_STALE; DROP INDEX NameKey;"
              "UPDATE BDAY SET LASTNAME = 'Aaron' WHERE LASTNAME = 'Miller';"
              "CREATE TRIGGER LASTNAME_SORT_STALE AFTER UPDATE OF LASTNAME ON BDAY BEGIN "
              "SELECT 1; END;");
    ASSERT_TRUE(s.people().open());
    EXPECT_THAT(s.byName(), ElementsAre("Aaron/A", "Brown/A", "Young/A"));
    RecordBuffer& b = s.people().buffer();
    b.clear();
    b.setText(bir::LASTNAME, "young");
    b.setText(bir::FIRSTNAME, "a");
    EXPECT_EQ(s.people().fetch(birkey::NameKey), true);
    EXPECT_TRUE(keysSchemaIntact(s.people().database(), s.people().def()));
    EXPECT_TRUE(std::filesystem::exists(keyRebuildCopyPath(s.bday)));
    EXPECT_EQ(queryText(s.bday, "PRAGMA integrity_check"), "ok");
    // The trigger is back: a name another tool changes now takes its new place.
    s.people().close();
    otherTool(s.bday, "UPDATE BDAY SET LASTNAME = 'Zoe' WHERE LASTNAME = 'Aaron'");
    ASSERT_TRUE(s.people().open());
    EXPECT_THAT(s.byName(), ElementsAre("Brown/A", "Young/A", "Zoe/A"));
    EXPECT_TRUE(s.messages.shown.empty());
}

// A file whose keys are in order opens without a copy and without writing.
TEST(HostileFiles, AnIntactFileIsOpenedWithoutACopy) {
    HostileFile s;
    ASSERT_TRUE(s.people().open());
    EXPECT_FALSE(std::filesystem::exists(keyRebuildCopyPath(s.bday)));
    EXPECT_THAT(s.byName(), ElementsAre("Brown/A", "Miller/A", "Young/A"));
}

}  // namespace
}  // namespace ntx
