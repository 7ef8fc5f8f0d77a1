// The birthday list's rows over a Birthday file of 100,000 synthetic people (see
// PeopleGenerator.h): opening the list in name order, switching to a month tab (record
// count and first page) and scrolling to the end, beside the same count and first-page
// queries run directly with SQLite. After the run, the growth of the process's memory
// while scrolling through every row is printed: it must not grow with the number of
// people beyond the rows shown.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchFiles.h"
#include "PeopleGenerator.h"
#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "data/BirthdayFile.h"
#include "data/FileAccessSet.h"
#include "platform/qt/BrowseList.h"
#include "platform/store/Sqlite.h"
#include "platform/store/StoreFile.h"

namespace {

using namespace ntx;

const char* const kFormat =
    "50L(2)|M*~Last name~L(1)@s22@41L(2)|M*~First name~L(1)@s25@43L(1)|M*~Month born~L(2)@s10@"
    "41C|M*~Born~L(2)@D017B@";
const std::vector<int> kFields = {bir::LASTNAME, bir::FIRSTNAME, bir::MONTHBORN, bir::DOB};

using bench::files;

// Shows the first page as the table would: every cell of its rows formatted.
void showFirstPage(BrowseList& list) {
    for (int row = 0; row < 30 && row < list.model().rowCount(); ++row) {
        for (int column = 0; column < list.model().columnCount(); ++column) {
            benchmark::DoNotOptimize(
                list.model().data(list.model().index(row, column), Qt::DisplayRole));
        }
    }
}

void OpenByName_Store(benchmark::State& state) {
    for (auto _ : state) {
        BrowseList list(files().set.birthdays(), QStringLiteral("Browse:2"));
        list.setFormat(kFormat, kFields);
        list.setSortOrder({birkey::NameKey, "", bir::LASTNAME});
        showFirstPage(list);
    }
}

void OpenByName_Bare(benchmark::State& state) {
    for (auto _ : state) {
        SqliteStatement count;
        count.prepare(files().bare,
                      "SELECT count(*) FROM BDAY WHERE (LASTNAME <> '' OR FIRSTNAME <> '')");
        count.step();
        SqliteStatement page;
        page.prepare(
            files().bare,
            "SELECT " + selectColumns(birthdayFile()) +
                " FROM BDAY WHERE (LASTNAME <> '' OR FIRSTNAME <> '') ORDER BY LASTNAME_SORT, "
                "FIRSTNAME_SORT, rowid LIMIT 64");
        while (page.step() == SQLITE_ROW) benchmark::DoNotOptimize(page.columnText(1));
    }
}

void MonthTab_Store(benchmark::State& state) {
    BrowseList list(files().set.birthdays(), QStringLiteral("Browse:2"));
    list.setFormat(kFormat, kFields);
    for (auto _ : state) {
        list.setSortOrder({birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 11)", bir::MONTHTAG});
        showFirstPage(list);
    }
}

// The floor: the count and the first page through the file's index on the month of birth
// (the built-in expression that leads BirthdayMonthKeyByMonth), as plain SQLite runs them.
void MonthTab_Bare(benchmark::State& state) {
    const std::string where =
        " FROM BDAY WHERE (MONTHTAG <> 0 OR DAYBORN <> 0) AND " + monthSql("DOB") + " = 11";
    for (auto _ : state) {
        SqliteStatement count;
        count.prepare(files().bare, "SELECT count(*)" + where);
        count.step();
        SqliteStatement page;
        page.prepare(files().bare, "SELECT " + selectColumns(birthdayFile()) + where +
                                       " ORDER BY MONTHTAG, DAYBORN, rowid LIMIT 64");
        while (page.step() == SQLITE_ROW) benchmark::DoNotOptimize(page.columnText(1));
    }
}

void ScrollToEnd_Store(benchmark::State& state) {
    BrowseList list(files().set.birthdays(), QStringLiteral("Browse:2"));
    list.setFormat(kFormat, kFields);
    list.setSortOrder({birkey::NameKey, "", bir::LASTNAME});
    for (auto _ : state) {
        list.reload();  // forgets the rows read, so the last page is read afresh
        list.selectRow(list.model().rowCount() - 1);
        benchmark::DoNotOptimize(list.model().rowAt(list.model().rowCount() - 1));
    }
}

BENCHMARK(OpenByName_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenByName_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthTab_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthTab_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollToEnd_Store)->Unit(benchmark::kMillisecond);

// Scrolls row by row through every person of the name order and reports how much the
// resident memory grew.
void reportMemory() {
    BrowseList list(files().set.birthdays(), QStringLiteral("Browse:2"));
    list.setFormat(kFormat, kFields);
    list.setSortOrder({birkey::NameKey, "", bir::LASTNAME});
    showFirstPage(list);
    const long before = bench::residentKiB();
    const int rows = list.model().rowCount();
    for (int row = 0; row < rows; ++row) benchmark::DoNotOptimize(list.model().rowAt(row));
    const long after = bench::residentKiB();
    std::printf(
        "\nscrolling through %d people: resident memory %ld KiB before, %ld KiB after (+%ld KiB)\n",
        rows, before, after, after - before);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reportMemory();
    benchmark::Shutdown();
    return 0;
}
