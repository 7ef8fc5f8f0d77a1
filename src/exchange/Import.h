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

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/ExchangeFormat.h"
#include "platform/format/Dates.h"
#include "platform/store/FileAccessManager.h"

namespace ntx {

enum class ImportMode { Plan, Write };

struct ImportSummary {
    std::int64_t added = 0;             // people that are (or would be) added
    std::int64_t skipped = 0;           // already present in the Birthday file
    std::int64_t twice = 0;             // named before in the same file
    std::vector<std::string> problems;  // "card 3 (line 12): it has no first or last name"
    std::vector<std::string> notices;   // people added with something to know
    std::int64_t problemsLeftOut = 0;   // beyond the kept ones
    std::int64_t noticesLeftOut = 0;
    std::string error;  // the import as a whole failed, stopped or could not start
    bool written = false;
};

// The most problems and notices a summary keeps; the rest are counted only.
inline constexpr std::size_t kKeptMessages = 1000;

// `people` is the thread's Birthday file manager; it is opened and closed here. `today`
// is the date for the age of the people added.
[[nodiscard]] ImportSummary importPeople(FileAccessManager& people,
                                         const std::filesystem::path& file, ImportMode mode,
                                         Date today, const ExchangeProgress& progress = {});

// The summary as lines: the counts, then each problem and notice (at most `maxLines` of
// them, then how many more).
[[nodiscard]] std::vector<std::string> importReport(const ImportSummary& summary,
                                                    std::size_t maxLines = SIZE_MAX);

}  // namespace ntx
