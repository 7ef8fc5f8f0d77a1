// Finding people as the user types, over a Birthday file of 100,000 synthetic people (see
// PeopleGenerator.h): the people found for a text (the first 500 in name order and how many
// in all) through the search index, beside the same question put to SQLite as a bare LIKE over
// the same columns. The goal is an answer within 50 ms. The bare LIKE folds ASCII case only
// (no accents, no phone digits whatever the spacing), so it does less than the search.
// Building the index, once per window and again after the file changed, is timed on its own:
// the window reads the file a part at a time in slices of its event loop, so it stands still
// for at most one slice (30 ms) and one part (the longest part of ReadPartByPart), rather
// than for the whole reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchFiles.h"
#include "RatioReporter.h"
#include "find/PeopleReading.h"
#include "find/PeopleSearch.h"
#include "platform/store/Sqlite.h"

namespace {

using namespace ntx;
using bench::files;

// What people type: a common part of names, an accented name, digits of a phone number,
// and a text nobody has (the whole index is read); with the benchmarks' names.
struct Typed {
    const char* name;
    const char* text;
};
constexpr Typed kTyped[] = {
    {"Mar", "mar"}, {"Lefevre", "lefèvre"}, {"Phone", "0123"}, {"Nobody", "zzq"}};
constexpr std::size_t kShown = 500;

const PeopleIndex& index() {
    static const PeopleIndex built = [] {
        auto read = PeopleIndex::read(files().set.birthdays());
        if (!read) std::abort();
        return std::move(*read);
    }();
    return built;
}

void findStore(benchmark::State& state, const char* typed) {
    const PeopleIndex& people = index();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto shown = people.find(typed, kShown);
        found = shown.size() < kShown ? shown.size() : people.count(typed);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::string(typed) + ": " + std::to_string(found) + " found");
}

void findBare(benchmark::State& state, const char* typed) {
    const std::string where =
        " FROM BDAY WHERE LASTNAME LIKE ?1 OR FIRSTNAME LIKE ?1 OR SECONDNAME LIKE ?1 OR "
        "NICKNAME LIKE ?1 OR MAIDENNAME LIKE ?1 OR EMAIL LIKE ?1 OR EMAIL2 LIKE ?1 OR "
        "HOMEPHONE LIKE ?1 OR WORKPHONE LIKE ?1 OR MOBILEPHONE LIKE ?1 OR FAX LIKE ?1";
    const std::string pattern = std::string("%") + typed + "%";
    std::int64_t found = 0;
    for (auto _ : state) {
        SqliteStatement page;
        page.prepare(files().bare, "SELECT rowid, LASTNAME, FIRSTNAME" + where +
                                       " ORDER BY LASTNAME_SORT, FIRSTNAME_SORT, rowid LIMIT " +
                                       std::to_string(kShown));
        page.bind(1, std::string_view(pattern));
        while (page.step() == SQLITE_ROW) benchmark::DoNotOptimize(page.columnText(1));
        SqliteStatement count;
        count.prepare(files().bare, "SELECT count(*)" + where);
        count.bind(1, std::string_view(pattern));
        count.step();
        found = count.columnInt(0);
    }
    state.SetLabel(std::string(typed) + ": " + std::to_string(found) + " found");
}

void BuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        auto read = PeopleIndex::read(files().set.birthdays());
        benchmark::DoNotOptimize(read.ok());
    }
}

// The whole reading a part at a time, as the window reads it; "longest part" is the most a
// slice of the window's event loop may run over its 30 ms.
void ReadPartByPart(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        PeopleReading reading(files().set.birthdays());
        for (;;) {
            const auto started = std::chrono::steady_clock::now();
            const auto more = reading.readUntil(std::chrono::steady_clock::time_point::min());
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - started;
            longest = std::max(longest, took.count());
            if (!more.ok() || !*more) break;
        }
        benchmark::DoNotOptimize(reading.take().size());
    }
    state.counters["longest_part_ms"] = longest;
}

BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadPartByPart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    for (const Typed& t : kTyped) {
        benchmark::RegisterBenchmark((std::string(t.name) + "_Store").c_str(), findStore, t.text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(t.name) + "_Bare").c_str(), findBare, t.text)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    files();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
