// Export and import of the benchmarks' Birthday file (100,000 people unless
// NATALIX_BENCH_PEOPLE says otherwise) against bare SQLite on the same rows: each export
// against a bare read of every row with every column (and, for the formats that carry the
// people's cards, each row's card beside it), each import against a bare insert
// of the same rows (values and sort keys made beforehand) into an empty file of the same
// layout in one transaction, with their cards for the vCard import, which keeps them. The
// goal is at most 3 times the bare figure, and keeping the cards at most 1.5 times the vCard
// import without them. Before the
// timings, the peak memory of an export and an import of 10,000 and of all the people
// shows that memory does not grow with the number of people.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PeopleGenerator.h"
#include "data/BirthdayFile.h"
#include "data/FileAccessSet.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "platform/store/StoreFile.h"

namespace {

using namespace ntx;

const Date kToday = composeDate(12, 1, 2026);

std::filesystem::path work() {
    static const auto folder = [] {
        auto f = std::filesystem::temp_directory_path() / "natalix-exchange-bench";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

struct Source {
    ErrorManager errors;
    FileAccessSet set;
    explicit Source(const std::filesystem::path& folder) : set(errors, folder) {}
};

ExportSummary exportTo(const std::filesystem::path& folder, ExchangeFormat format,
                       const std::filesystem::path& file) {
    Source s(folder);
    ExportRequest r;
    r.format = format;
    r.file = file;
    r.people = {-1, "", 0, {}};  // the file's order: the same rows the bare read takes
    r.withReminders = false;
    r.stamp = 1700000000;
    return exportPeople(s.set.birthdays(), s.set.reminders(), r);
}

ImportSummary importInto(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::filesystem::remove(folder / "BDAY.tps");
    Source s(folder);
    return importPeople(s.set.birthdays(), file, ImportMode::Write, kToday);
}

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The export files of all the people, made once.
const std::filesystem::path& csvFile() {
    static const auto file = [] {
        const auto f = work() / "all.csv";
        if (!exportTo(bench::benchmarkFolder(), ExchangeFormat::Csv, f).outcome) std::abort();
        return f;
    }();
    return file;
}
const std::filesystem::path& vcardFile() {
    static const auto file = [] {
        const auto f = work() / "all.vcf";
        if (!exportTo(bench::benchmarkFolder(), ExchangeFormat::VCard4, f).outcome) std::abort();
        return f;
    }();
    return file;
}

// Peak memory after exporting 10,000 people and then all of them, and after importing the
// same: exports hold one chunk of rows at a time; an import holds one card and its page
// cache, whose size is fixed.
void reportMemory() {
    const auto small = work() / "small";
    if (!std::filesystem::exists(small / "BDAY.tps") && !bench::generatePeople(small, 10000))
        std::abort();
    const auto into = work() / "memory";
    std::filesystem::create_directories(into);
    const long start = peakKilobytes();
    (void)exportTo(small, ExchangeFormat::VCard4, work() / "small.vcf");
    const long exportSmall = peakKilobytes();
    (void)exportTo(bench::benchmarkFolder(), ExchangeFormat::VCard4, vcardFile());
    const long exportAll = peakKilobytes();
    (void)importInto(into, work() / "small.vcf");
    const long importSmall = peakKilobytes();
    (void)importInto(into, vcardFile());
    const long importAll = peakKilobytes();
    std::printf(
        "peak memory (kB): %ld at the start; vCard export of 10,000 people %ld, of all "
        "%ld; import of 10,000 %ld, of all %ld\n",
        start, exportSmall, exportAll, importSmall, importAll);
}

void ExportVCard(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            exportTo(bench::benchmarkFolder(), ExchangeFormat::VCard4, work() / "out.vcf"));
}
void ExportCsv(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            exportTo(bench::benchmarkFolder(), ExchangeFormat::Csv, work() / "out.csv"));
}
void ExportICalendar(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            exportTo(bench::benchmarkFolder(), ExchangeFormat::ICalendar, work() / "out.ics"));
}

// Every row with every column, as an application reads it.
void Read_Bare(benchmark::State& state) {
    SqliteDatabase db;
    if (db.open((bench::benchmarkFolder() / "BDAY.tps").string(), SQLITE_OPEN_READONLY) !=
        SQLITE_OK)
        std::abort();
    const FileDef& def = birthdayFile();
    for (auto _ : state) {
        SqliteStatement stmt;
        stmt.prepare(db, "SELECT " + selectColumns(def) + " FROM BDAY");
        RecordValues values;
        std::int64_t n = 0;
        while (stmt.step() == SQLITE_ROW) n += readRow(def, stmt, values) > 0;
        benchmark::DoNotOptimize(n);
    }
}

// Every row with every column and its card's UID, REST and REV, as a vCard or iCalendar
// export needs them: the rows joined with their cards by the cards' key, the record number.
void Read_BareWithCards(benchmark::State& state) {
    SqliteDatabase db;
    if (db.open((bench::benchmarkFolder() / "BDAY.tps").string(), SQLITE_OPEN_READONLY) !=
        SQLITE_OK)
        std::abort();
    const FileDef& def = birthdayFile();
    const std::size_t cardColumn = def.fields.size() + 2;  // after the rowid, fields and memo
    const std::string cards(def.cards.table);
    const std::string sql = "SELECT BDAY." + selectColumns(def) +
                            ", c.UID, c.REST, c.REV FROM BDAY LEFT JOIN " + cards +
                            " c ON c.RECORD = BDAY._rowid_";
    for (auto _ : state) {
        SqliteStatement stmt;
        stmt.prepare(db, sql);
        RecordValues values;
        std::string uid;
        std::int64_t n = 0;
        while (stmt.step() == SQLITE_ROW) {
            n += readRow(def, stmt, values) > 0;
            uid = stmt.columnText(static_cast<int>(cardColumn));
            n += !std::string(stmt.columnText(static_cast<int>(cardColumn + 1))).empty();
            n += !std::string(stmt.columnText(static_cast<int>(cardColumn + 2))).empty();
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(uid);
    }
}

void ImportCsv(benchmark::State& state) {
    const auto into = work() / "import";
    std::filesystem::create_directories(into);
    for (auto _ : state) benchmark::DoNotOptimize(importInto(into, csvFile()));
}
void ImportVCard(benchmark::State& state) {
    const auto into = work() / "import";
    std::filesystem::create_directories(into);
    for (auto _ : state) benchmark::DoNotOptimize(importInto(into, vcardFile()));
}

// The import of the vCard file with the cards left out: what keeping them costs.
void ImportVCardNoCards(benchmark::State& state) {
    const auto into = work() / "import";
    std::filesystem::create_directories(into);
    for (auto _ : state) {
        std::filesystem::remove(into / "BDAY.tps");
        Source s(into);
        ImportPass pass(s.set.birthdays(), vcardFile(), ImportMode::Write, kToday);
        pass.keepNoCards();
        while (pass.step(std::chrono::steady_clock::now() + std::chrono::hours(1))) {
        }
        benchmark::DoNotOptimize(pass.finish());
    }
}

// Every row of the benchmarks' file with every column, read beforehand.
std::vector<RecordValues> allRows() {
    const FileDef& def = birthdayFile();
    std::vector<RecordValues> rows;
    SqliteDatabase db;
    if (db.open((bench::benchmarkFolder() / "BDAY.tps").string(), SQLITE_OPEN_READONLY) !=
        SQLITE_OK)
        std::abort();
    SqliteStatement stmt;
    stmt.prepare(db, "SELECT " + selectColumns(def) + " FROM BDAY");
    RecordValues values;
    while (stmt.step() == SQLITE_ROW) {
        readRow(def, stmt, values);
        rows.push_back(values);
    }
    return rows;
}

// The cards of the vCard file as text, one each.
std::vector<std::string> allCards() {
    std::ifstream in(vcardFile(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> cards;
    const std::string end = "END:VCARD\r\n";
    for (std::size_t at = 0, next; (next = text.find(end, at)) != std::string::npos;
         at = next + end.size())
        cards.push_back(text.substr(at, next + end.size() - at));
    return cards;
}

// The same rows inserted into an empty file of the same layout in one transaction, with
// their sort keys; with `cards`, each row's card as well (UID, the whole text, a check).
void insertBare(benchmark::State& state, bool cards) {
    const FileDef& def = birthdayFile();
    const std::vector<RecordValues> rows = allRows();
    const std::vector<std::string> texts = cards ? allCards() : std::vector<std::string>{};
    std::string names, marks;
    for (const FieldDef& f : def.fields) names += quoteIdentifier(f.name) + ", ", marks += "?, ";
    names += quoteIdentifier(def.memoName);
    marks += "?";
    for (int field : sortedFields(def))
        names += ", " + sortColumn(def.fields[field]), marks += ", ?";
    const auto path = work() / "bare.tps";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        if (!createStoreFile(path, def)) std::abort();
        SqliteDatabase db;
        db.open(path.string(), SQLITE_OPEN_READWRITE);
        state.ResumeTiming();
        db.exec("BEGIN IMMEDIATE");
        SqliteStatement stmt;
        stmt.prepare(db, "INSERT INTO BDAY (" + names + ") VALUES (" + marks + ")");
        SqliteStatement card;
        card.prepare(db,
                     "INSERT INTO BDAY_CARD (RECORD, UID, CARD, RECORD_CHECK) VALUES (?, ?, ?, ?)");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RecordValues& v = rows[i];
            stmt.reset();
            bindRow(def, stmt, v, 1);
            bindSortKeys(def, stmt, v, static_cast<int>(def.fields.size()) + 2);
            stmt.step();
            if (i >= texts.size()) continue;
            card.reset();
            card.bind(1, db.lastInsertRowid());
            card.bind(2, "urn:uuid:" + std::to_string(i));
            card.bind(3, texts[i]);
            card.bind(4, v.fields[bir::LASTNAME].text + "," + v.fields[bir::FIRSTNAME].text);
            card.step();
        }
        db.exec("COMMIT");
    }
}
void Insert_Bare(benchmark::State& state) {
    insertBare(state, false);
}
void Insert_BareWithCards(benchmark::State& state) {
    insertBare(state, true);
}

BENCHMARK(Read_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(Read_BareWithCards)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportVCard)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportICalendar)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_BareWithCards)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportVCard)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportVCardNoCards)->Unit(benchmark::kMillisecond);

// The usual table, then each export over the bare read and each import over the bare insert.
class ExchangeRatios : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nexchange / bare SQLite (goal: at most 3)\n");
        for (const auto& [name, t] : times_) {
            // The vCard import keeps each card, so its bare side inserts the cards too; the
            // vCard and iCalendar exports read each person's card, so theirs reads them too.
            const char* bare = name == "ExportCsv"            ? "Read_Bare"
                               : name.rfind("Export", 0) == 0 ? "Read_BareWithCards"
                               : name == "ImportVCard"        ? "Insert_BareWithCards"
                               : name.rfind("Import", 0) == 0 ? "Insert_Bare"
                                                              : nullptr;
            if (bare != nullptr && times_.count(bare) != 0)
                std::printf("  %-18s %.2f (over %s)\n", name.c_str(), t / times_[bare], bare);
        }
        if (times_.count("ImportVCard") != 0 && times_.count("ImportVCardNoCards") != 0)
            std::printf(
                "\nkeeping the cards: vCard import with / without them %.2f (goal: at "
                "most 1.5)\n",
                times_["ImportVCard"] / times_["ImportVCardNoCards"]);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // The memory figures need a fresh process; a run of chosen benchmarks leaves them out.
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    if (!chosen) reportMemory();
    (void)csvFile();
    ExchangeRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
