// The age update, the safety copy and the backup of the Birthday file against bare SQLite
// doing the same work on the same file (100,000 people unless NATALIX_BENCH_PEOPLE says
// otherwise): the age update beside a bare update of the same two columns of the same rows
// in transactions of the same size, and both copies beside one bare backup step. The
// ratios are printed with their targets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "PeopleGenerator.h"
#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "maintenance/AgeUpdate.h"
#include "maintenance/DataBackup.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/StoreFile.h"

namespace {

using namespace ntx;

constexpr int kPerTransaction = 500;

// A copy of the benchmarks' file of its own, as the update writes it.
struct Files {
    std::filesystem::path folder;
    std::filesystem::path backups;
    ErrorManager errors;
    std::unique_ptr<FileAccessManager> people;
    SqliteDatabase bare;

    Files() {
        const std::filesystem::path source = bench::benchmarkFolder() / "BDAY.tps";
        folder = source.parent_path().string() + "-maintenance";
        backups = folder / "backups";
        std::filesystem::create_directories(backups);
        if (!copyStoreFile(source, folder / "BDAY.tps")) std::abort();
        people = std::make_unique<FileAccessManager>(birthdayFile(), errors, folder);
        if (!people->open()) std::abort();
        if (bare.open((folder / "BDAY.tps").string(), SQLITE_OPEN_READWRITE) != SQLITE_OK)
            std::abort();
        bare.setBusyTimeout(10000);
    }
};

Files& files() {
    static Files f;
    return f;
}

// Each run a day later, so every run changes the ages it writes.
Date nextDay() {
    static Date day = composeDate(1, 1, 2030);
    return ++day;
}

void AgeUpdate_Store(benchmark::State& state) {
    for (auto _ : state) {
        if (!runAgeUpdate(*files().people, nextDay(), kPerTransaction)) std::abort();
    }
}

// The same rows (not excluded, physical order), the same rule, the same two columns, the
// same transaction sizes, with nothing but SQLite in between.
void AgeUpdate_Bare(benchmark::State& state) {
    SqliteDatabase& db = files().bare;
    SqliteStatement read;
    SqliteStatement write;
    read.prepare(db,
                 "SELECT rowid, DOB, ASAT FROM BDAY WHERE rowid > ?1 AND UPDATEAGE = 0 "
                 "ORDER BY rowid LIMIT " +
                     std::to_string(kPerTransaction));
    write.prepare(db, "UPDATE BDAY SET AGE = ?1, ASAT = ?2 WHERE rowid = ?3");
    for (auto _ : state) {
        const Date today = nextDay();
        std::int64_t last = 0;
        for (bool more = true; more;) {
            db.exec("BEGIN IMMEDIATE");
            read.reset();
            read.bind(1, last);
            int rows = 0;
            while (read.step() == SQLITE_ROW) {
                ++rows;
                last = read.columnInt(0);
                const auto dob = static_cast<Date>(read.columnInt(1));
                if (dob <= 0 || read.columnInt(2) <= 0) continue;
                write.reset();
                write.bind(1, std::int64_t{completedYears(dob, today)});
                write.bind(2, std::int64_t{today});
                write.bind(3, last);
                write.step();
            }
            db.exec("COMMIT");
            more = rows == kPerTransaction;
        }
    }
}

void bareBackup(const std::filesystem::path& to) {
    std::filesystem::remove(to);
    SqliteDatabase dest;
    dest.open(to.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* b = sqlite3_backup_init(dest.handle(), "main", files().bare.handle(), "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
}

void SafetyCopy_Store(benchmark::State& state) {
    for (auto _ : state) {
        if (!copyStoreFile(files().folder / "BDAY.tps", files().folder / kSafetyCopyName))
            std::abort();
    }
}

void SafetyCopy_Bare(benchmark::State& state) {
    for (auto _ : state) bareBackup(files().folder / "bare-copy.tps");
}

void Backup_Store(benchmark::State& state) {
    const BackupItem& birthdays = backupItems()[3];
    for (auto _ : state) {
        if (!backUpFile(birthdays, files().folder, files().backups)) std::abort();
    }
}

void Backup_Bare(benchmark::State& state) {
    for (auto _ : state) bareBackup(files().backups / "bare-copy.tps");
}

BENCHMARK(AgeUpdate_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AgeUpdate_Bare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SafetyCopy_Store)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SafetyCopy_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Backup_Store)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Backup_Bare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The usual table, then each of our figures over the bare one with its target.
class TargetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nours / bare SQLite\n");
        for (const auto& [name, target] :
             {std::pair{"AgeUpdate", 2.0}, {"SafetyCopy", 1.5}, {"Backup", 1.5}}) {
            const std::string n = name;
            const auto ours = times_.find(n + "_Store/iterations:" + iterations(n));
            const auto bare = times_.find(n + "_Bare/iterations:" + iterations(n));
            if (ours == times_.end() || bare == times_.end()) continue;
            const double ratio = ours->second / bare->second;
            std::printf("  %-12s %.2f (target: at most %.1f) %s\n", name, ratio, target,
                        ratio <= target ? "ok" : "MISSED");
        }
    }

  private:
    static std::string iterations(const std::string& name) {
        return name == "AgeUpdate" ? "3" : "5";
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    files();  // the files are made before any timing starts
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
