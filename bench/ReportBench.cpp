// The list of everyone by name ("PrintBirthAllByName", answer Yes) over a Birthday file of
// 100,000 synthetic people (see PeopleGenerator.h): reading plus pagination beside a bare
// SQLite read of the same rows and columns in the same order through the same index. After
// the run it prints how long the preview takes to show its first page once reading has
// ended and to show any other page, and how much the resident memory grew from before the
// reading until the preview had shown pages from all over the report.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "BenchFiles.h"
#include "PeopleGenerator.h"
#include "RatioReporter.h"
#include "ResidentMemory.h"
#include "data/BirthdayFile.h"
#include "data/FileAccessSet.h"
#include "platform/store/Sqlite.h"
#include "reports/StyledReports.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportReading.h"
#include "support/ScriptedServices.h"

namespace {

using namespace ntx;
using Clock = std::chrono::steady_clock;

using bench::files;

const LocaleConventions& locale() {
    static const LocaleConventions conventions = conventionsOfUserLocale();
    return conventions;
}

// The whole report read and laid out, as the report frame does it between its slices.
std::shared_ptr<ReportLayout> readReport(Report& report) {
    ReportStart start;
    start.includeYearAndAge = true;
    start.thisDay = composeDate(12, 12, 2026);
    start.locale = &locale();
    report.begin(start);
    auto layout = std::make_shared<ReportLayout>(report.design());
    ReportReading reading(files().set.birthdays(), report, *layout, {});
    while (reading.readSlice(Clock::now() + std::chrono::milliseconds(30))) {
    }
    return layout;
}

void AllByName_Store(benchmark::State& state) {
    int pages = 0;
    for (auto _ : state) {
        BirthdayListing report(birthdayListingStyle(kPrintBirthAllByName));
        pages = readReport(report)->pageCount();
    }
    state.counters["pages"] = pages;
}

// The floor: the same people, the columns the report prints, in name order through the
// file's name index.
void AllByName_Bare(benchmark::State& state) {
    for (auto _ : state) {
        SqliteStatement rows;
        rows.prepare(files().bare,
                     "SELECT LASTNAME, FIRSTNAME, DOB, UPDATEAGE, DAYBORN, MONTHBORN, AGE, ASAT, "
                     "STAR FROM BDAY WHERE (LASTNAME <> '' OR FIRSTNAME <> '') AND "
                     "SKIPPRINTBIRTH = 0 ORDER BY LASTNAME_SORT, FIRSTNAME_SORT, rowid");
        while (rows.step() == SQLITE_ROW) {
            for (int column : {0, 1, 5, 8}) benchmark::DoNotOptimize(rows.columnText(column));
            for (int column : {2, 3, 4, 6, 7}) benchmark::DoNotOptimize(rows.columnInt(column));
        }
    }
}

BENCHMARK(AllByName_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(AllByName_Bare)->Unit(benchmark::kMillisecond);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Opens the preview on a freshly read report and pages through it.
void reportPreview() {
    const long before = bench::residentKiB();
    BirthdayListing report(birthdayListingStyle(kPrintBirthAllByName));
    const std::shared_ptr<const ReportLayout> layout = readReport(report);
    ScriptedUi ui;
    SettingsStore settings;
    WindowContext context{settings, ui.services(), bench::benchmarkFolder()};

    auto start = Clock::now();
    ReportPreview* preview =
        ReportPreview::open(context, layout, QStringLiteral("Bench"), nullptr, {});
    preview->resize(1280, 1000);
    benchmark::DoNotOptimize(preview->grab());  // paints the window as the screen would
    const double first = millisecondsSince(start);

    double slowest = 0;
    const int pages = layout->pageCount();
    for (int i = 1; i <= 20; ++i) {
        start = Clock::now();
        preview->showPage(pages * i / 21);
        benchmark::DoNotOptimize(preview->grab());
        slowest = std::max(slowest, millisecondsSince(start));
    }
    const long after = bench::residentKiB();
    std::printf(
        "\npreview of %d pages: first page %.1f ms after reading (target 300), slowest "
        "other page %.1f ms (target 100)\n",
        pages, first, slowest);
    std::printf(
        "resident memory %ld KiB before reading, %ld KiB with the preview open "
        "(+%ld KiB; target under 100 MB)\n",
        before, after, after - before);
    preview->close();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files();
    reportPreview();  // first, so the memory it measures is not the benchmarks' leftovers
    bench::RatioReporter reporter(2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
