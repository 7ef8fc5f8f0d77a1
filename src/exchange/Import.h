#pragma once
// Import of people from a vCard or CSV file into the Birthday file.
//
// Every person read is completed as the entry form completes one it saves. A person whose
// last name, first name and date of birth equal those of someone already in the file
// (compared as the name key compares them: case and accents aside) is skipped, and so is
// the second of two such people in the same file. All people are written in one
// transaction: either all of them are in the file afterwards or none is.
//
// A plan runs the same pass inside a transaction that it then rolls back, so its summary
// says exactly what the import would do and nothing is written.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ExchangeFormat.h"
#include "platform/base/Result.h"
#include "platform/format/Dates.h"
#include "platform/store/FileAccessManager.h"

namespace ntx {

enum class ImportMode { Plan, Write };

struct ImportSummary {
    std::int64_t added = 0;             // people that are (or would be) added
    std::int64_t updated = 0;           // brought up to date: their card's UID is here
    std::int64_t skipped = 0;           // already present in the Birthday file
    std::int64_t twice = 0;             // named before in the same file
    std::vector<std::string> problems;  // "card 3 (line 12): it has no first or last name"
    std::vector<std::string> notices;   // people added with something to know
    std::int64_t problemsLeftOut = 0;   // beyond the kept ones
    std::int64_t noticesLeftOut = 0;
    // Of the people added: those without a personal name, named by their organisation or
    // e-mail address; those whose birthday is not a whole date (so without a date of birth);
    // and those with values no field takes (a pager, a third e-mail address, another
    // address), each listed with what it has in `extras`.
    std::int64_t namedByOrganisation = 0;
    std::int64_t namedByEmail = 0;
    std::int64_t partialBirthdays = 0;
    std::int64_t withExtras = 0;
    std::vector<std::string> extras;  // "card 3 (line 12): pager +1 555 0100; ..."
    std::int64_t extrasLeftOut = 0;
    Status outcome;  // failed: the import as a whole failed, stopped or could not start
    bool written = false;
};

// The most problems and notices a summary keeps; the rest are counted only.
inline constexpr std::size_t kKeptMessages = 1000;

class PeopleWriter;
class PersonSource;
struct ReadOutcome;
class ScratchFolder;

// The import in steps that its caller drives (a window from the event loop, in short
// slices): each step() reads people until its deadline. `people` is the thread's Birthday
// file manager; the pass opens it and begins the transaction at its first step, and
// finish() commits (a write that read everything) or rolls back and closes it. `today` is
// the date for the age of the people added.
class ImportPass {
  public:
    ImportPass(FileAccessManager& people, std::filesystem::path file, ImportMode mode, Date today);
    ~ImportPass();
    ImportPass(const ImportPass&) = delete;
    ImportPass& operator=(const ImportPass&) = delete;

    // True while there is more to read; false once the file is read or the pass failed.
    bool step(std::chrono::steady_clock::time_point deadline);
    // How much of the file has been read, 0 to 1.
    [[nodiscard]] double fraction() const;
    // Ends the pass; `stopped` before the end adds nobody.
    ImportSummary finish(bool stopped = false);
    // Keeps no card with the people added (before the first step; for the benchmarks, which
    // measure what keeping the cards costs).
    void keepNoCards() { keepCards_ = false; }

  private:
    enum class Phase { Start, Reading, End, Failed };
    bool begin();
    // Adds the person read unless they are there already, and counts what happened.
    Status take(const RecordValues& person, const ReadOutcome& outcome);
    bool fail(const std::string& why);
    void count(const ReadOutcome& outcome);
    void close();

    FileAccessManager& people_;
    std::filesystem::path file_;
    ImportMode mode_;
    Date today_;
    ImportSummary summary_;
    Phase phase_ = Phase::Start;
    std::unique_ptr<PersonSource> source_;
    std::unique_ptr<ScratchFolder> scratch_;
    std::unique_ptr<FileAccessManager> empty_;  // a plan's own empty Birthday file
    FileAccessManager* target_ = nullptr;       // the file written (or planned against)
    std::unique_ptr<PeopleWriter> writer_;
    bool open_ = false;
    bool wasCollecting_ = false;
    bool keepCards_ = true;
};

// The whole import in one call (the command line and the tests); `progress` is told the
// share read now and then and stops the import when it answers false.
[[nodiscard]] ImportSummary importPeople(FileAccessManager& people,
                                         const std::filesystem::path& file, ImportMode mode,
                                         Date today, const ExchangeProgress& progress = {});

// The summary as lines: the counts, then each problem, notice and person's extras (at most
// `maxLines` of them, then how many more).
[[nodiscard]] std::vector<std::string> importReport(const ImportSummary& summary,
                                                    std::size_t maxLines = SIZE_MAX);

}  // namespace ntx
