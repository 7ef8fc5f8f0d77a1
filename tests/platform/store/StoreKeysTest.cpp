// The keys of a record file as stock SQLite sees them: sort keys in SQLite's own order,
// names in the order a reader expects, month views through an index, files that other SQLite
// tools check and change, and files of the first layout brought up to date.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/store/SortKey.h"
#include "platform/store/StoreFile.h"
#include "platform/store/View.h"
#include "support/Fixtures.h"

namespace ntx {
namespace {

using test::readAll;
using test::readBytes;
using test::StoreFixture;
using test::ymd;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using Names = std::vector<std::string>;

// Runs the sqlite3 command-line client on the file; its standard output.
std::string sqliteShell(const std::filesystem::path& file, const std::string& sql) {
    const std::string command = "sqlite3 -batch '" + file.string() + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

Names byName(StoreFixture& s) {
    View v(s.people(), {birkey::NameKey});
    return readAll(v, s.people());
}

TEST(SortKeys, NamesSortAsAReaderExpectsAndEqualityIgnoresCase) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    for (const char* last : {"Zed", "Élodie", "Emma", "Çelik", "Åberg", "Elodie", "Celik", "aberg"})
        s.addPerson({.last = last, .first = "A"});
    EXPECT_THAT(byName(s), ElementsAreArray({"aberg/A", "Åberg/A", "Celik/A", "Çelik/A", "Elodie/A",
                                             "Élodie/A", "Emma/A", "Zed/A"}));
    struct Case {
        const char* typed;
        const char* found;
    };
    for (const Case& c : {Case{"élodie", "Élodie/A"}, Case{"ELODIE", "Elodie/A"},
                          Case{"ABERG", "aberg/A"}, Case{"åBERG", "Åberg/A"}}) {
        s.people().buffer().clear();
        s.people().buffer().setText(bir::LASTNAME, c.typed);
        s.people().buffer().setText(bir::FIRSTNAME, "a");
        ASSERT_EQ(s.people().fetch(birkey::NameKey), true) << c.typed;
        EXPECT_EQ(test::label(s.people().buffer()), c.found);
    }
    // A prefix comes before the names it begins.
    EXPECT_LT(sortKey("Sm"), sortKey("Smith"));
    EXPECT_EQ(sortKey("smith  "), sortKey("SMITH"));
}

TEST(SortKeys, StockSqliteChecksAndChangesTheFiles) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open() && s.reminders().open());
    for (const char* last : {"Brown", "Miller", "Young"}) s.addPerson({.last = last, .first = "A"});
    s.addReminder("dentist", ymd(2026, 4, 3));
    const auto bday = s.folder / "BDAY.tps";
    const auto rems = s.folder / "REMS.tps";
    EXPECT_EQ(sqliteShell(bday, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sqliteShell(rems, "PRAGMA integrity_check"), "ok");
    // A row added and a name changed by another SQLite program...
    EXPECT_EQ(sqliteShell(bday,
                          "INSERT INTO BDAY (LASTNAME, FIRSTNAME) VALUES ('Adams', 'B'); "
                          "UPDATE BDAY SET LASTNAME = 'Zorn' WHERE LASTNAME = 'Brown'; "
                          "PRAGMA integrity_check"),
              "ok");
    EXPECT_EQ(sqliteShell(rems,
                          "INSERT INTO REMS (DESCRIPTION, DATE, MONTHTAG2) "
                          "VALUES ('Car service', 82000, 6)"),
              "");
    // ...take their places in the key order when the program next opens the files.
    s.people().close();
    s.reminders().close();
    ASSERT_TRUE(s.people().open() && s.reminders().open());
    EXPECT_THAT(byName(s), ElementsAreArray({"Adams/B", "Miller/A", "Young/A", "Zorn/A"}));
    View v(s.reminders(), {remkey::DescriptionKey});
    EXPECT_THAT(readAll(v, s.reminders()), ElementsAreArray({"Car service", "dentist"}));
    EXPECT_EQ(sqliteShell(bday, "PRAGMA integrity_check"), "ok");
    EXPECT_TRUE(s.messages.shown.empty());
}

// The plan SQLite makes for every statement a view runs.
class QueryPlans {
  public:
    explicit QueryPlans(const SqliteDatabase& db) : db_(db) {
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &QueryPlans::trace, this);
    }
    ~QueryPlans() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    QueryPlans(const QueryPlans&) = delete;
    QueryPlans& operator=(const QueryPlans&) = delete;

    [[nodiscard]] std::vector<std::string> plans() const {
        std::vector<std::string> out;
        for (const std::string& sql : statements_) {
            SqliteStatement stmt;
            EXPECT_EQ(stmt.prepare(db_, "EXPLAIN QUERY PLAN " + sql), SQLITE_OK) << sql;
            std::string plan;
            while (stmt.step() == SQLITE_ROW) plan += std::string(stmt.columnText(3)) + "; ";
            out.push_back(plan);
        }
        return out;
    }

  private:
    static int trace(unsigned, void* self, void* stmt, void*) {
        static_cast<QueryPlans*>(self)->statements_.emplace_back(
            sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        return 0;
    }
    const SqliteDatabase& db_;
    std::vector<std::string> statements_;
};

// A month tab, a month report and this month's counts count and page through an index led
// by the month: no pass over the whole file, no sorting.
TEST(SortKeys, MonthViewsReadThroughAMonthIndex) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open() && s.reminders().open());
    test::addPeople(s);
    test::addReminders(s);
    struct Case {
        FileAccessManager& file;
        int key;
        const char* filter;
        std::int64_t count;
    };
    const Case cases[] = {
        {s.people(), birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 5)", 4},
        {s.people(), birkey::MonthKey, "MONTH(BIR:DOB) = 5", 4},
        {s.reminders(), remkey::DateKey, "(MONTH(REM:Date) = 4)", 2},
        {s.reminders(), remkey::MonthKey, "MONTH(REM:DATE) = 4", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        QueryPlans plans(c.file.database());
        View v(c.file, {c.key, c.filter});
        EXPECT_EQ(v.count(), c.count);
        ASSERT_TRUE(v.readRows(nullptr, false, 64));
        ASSERT_TRUE(v.readRows(nullptr, true, 64));
        const auto seen = plans.plans();
        ASSERT_EQ(seen.size(), 3u);
        const std::string index = std::string(c.file.def().keys[c.key].name) + "ByMonth";
        for (const std::string& plan : seen) {
            EXPECT_THAT(plan, HasSubstr(index));
            EXPECT_THAT(plan, Not(HasSubstr("SCAN")));
            EXPECT_THAT(plan, Not(HasSubstr("TEMP B-TREE")));
        }
    }
}

// The month the month indexes are led by is the month of the day number, for every day of
// the range and around its ends.
TEST(SortKeys, TheIndexedMonthIsTheMonthOfTheDate) {
    SqliteDatabase db;
    ASSERT_EQ(db.open(":memory:", SQLITE_OPEN_READWRITE), SQLITE_OK);
    SqliteStatement stmt;
    ASSERT_EQ(stmt.prepare(db, "SELECT " + monthSql("?")), SQLITE_OK);
    const auto sqlMonth = [&](double day) {
        stmt.reset();
        for (int p = 1; p <= 3; ++p) stmt.bind(p, day);
        EXPECT_EQ(stmt.step(), SQLITE_ROW);
        return static_cast<int>(stmt.columnInt(0));
    };
    for (Date d = -3; d <= kLastDate + 3; d += d < 400 || d > kLastDate - 400 ? 1 : 997) {
        ASSERT_EQ(sqlMonth(d), monthOf(d)) << d;
        ASSERT_EQ(sqlMonth(d + 0.75), monthOf(d)) << d;
    }
}

// Makes the file look as the first layout wrote it: keys in the program's own collation, no
// sort keys.
void makeFirstLayout(const std::filesystem::path& file) {
    SqliteDatabase db;
    ASSERT_EQ(db.open(file.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    const std::string sql =
        "BEGIN;"
        "DROP TRIGGER LASTNAME_SORT_STALE; DROP TRIGGER FIRSTNAME_SORT_STALE;"
        "DROP INDEX NameKey; DROP INDEX MonthKeyByMonth; DROP INDEX BirthdayMonthKeyByMonth;"
        "DROP INDEX SortKeysStale;"
        "ALTER TABLE BDAY DROP COLUMN LASTNAME_SORT; ALTER TABLE BDAY DROP COLUMN FIRSTNAME_SORT;"
        "ALTER TABLE BDAY DROP COLUMN SORT_CHECK;"
        "CREATE INDEX NameKey ON BDAY (LASTNAME COLLATE NTXNOCASE, FIRSTNAME COLLATE NTXNOCASE) "
        "WHERE (LASTNAME <> '' OR FIRSTNAME <> '');"
        "ALTER TABLE NatalixFile DROP COLUMN sortKeyVersion;"
        "UPDATE NatalixFile SET layoutVersion = 1; PRAGMA user_version = 1; COMMIT;";
    ASSERT_EQ(db.exec(sql), SQLITE_OK) << db.errorMessage();
}

TEST(SortKeys, AFileOfTheFirstLayoutGetsItsKeysRebuiltAfterACopy) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    for (const char* last : {"Zed", "Élodie", "Emma"}) s.addPerson({.last = last, .first = "A"});
    s.people().close();
    const auto file = s.folder / "BDAY.tps";
    makeFirstLayout(file);

    ASSERT_TRUE(s.people().open());
    EXPECT_TRUE(s.messages.shown.empty());
    EXPECT_THAT(byName(s), ElementsAreArray({"Élodie/A", "Emma/A", "Zed/A"}));
    EXPECT_EQ(sqliteShell(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(sqliteShell(file, "SELECT layoutVersion FROM NatalixFile"),
              std::to_string(kLayoutVersion));
    // The copy is the file as it was, whole.
    const auto copy = keyRebuildCopyPath(file);
    EXPECT_EQ(sqliteShell(copy, "SELECT layoutVersion FROM NatalixFile"), "1");
    EXPECT_EQ(sqliteShell(copy, "SELECT group_concat(LASTNAME) FROM BDAY"), "Zed,Élodie,Emma");
}

TEST(SortKeys, AFailedRebuildLeavesTheFileAsItWas) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    s.addPerson({.last = "Emma", .first = "A"});
    s.people().close();
    const auto file = s.folder / "BDAY.tps";
    makeFirstLayout(file);
    const std::string old = readBytes(file);
    // The copy before the rebuild cannot be put in place.
    std::filesystem::create_directories(keyRebuildCopyPath(file) / "in the way");

    EXPECT_FALSE(openShowing(s.people()));
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "File Access Error");
    EXPECT_EQ(readBytes(file), old);
}

TEST(SortKeys, KeysBuiltUnderOtherRulesAreRebuilt) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    for (const char* last : {"Brown", "Miller"}) s.addPerson({.last = last, .first = "A"});
    s.people().close();
    const auto file = s.folder / "BDAY.tps";
    ASSERT_EQ(sqliteShell(file,
                          "UPDATE NatalixFile SET sortKeyVersion = 'older rules'; "
                          "UPDATE BDAY SET LASTNAME_SORT = X'FF' WHERE LASTNAME = 'Brown'"),
              "");
    ASSERT_TRUE(s.people().open());
    EXPECT_THAT(byName(s), ElementsAreArray({"Brown/A", "Miller/A"}));
    EXPECT_EQ(sqliteShell(file, "SELECT sortKeyVersion FROM NatalixFile"), sortKeyVersion());
    EXPECT_TRUE(std::filesystem::exists(keyRebuildCopyPath(file)));
}

}  // namespace
}  // namespace ntx
