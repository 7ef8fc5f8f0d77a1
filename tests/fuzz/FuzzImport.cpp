// The whole import of a file (vCard or CSV, as the file's first line tells) into an empty
// Birthday file: the summary first, then the import in one transaction. The summary counts
// what the import then writes, the file holds exactly the people added, and the same file
// imported again adds nobody.
#include <sqlite3.h>

#include <cstdint>

#include "exchange/Import.h"
#include "fuzz/ReadPeople.h"
#include "platform/store/ErrorManager.h"
#include "platform/store/FileAccessManager.h"

namespace {

std::int64_t peopleIn(ntx::FileAccessManager& file) {
    ntx::fuzz::check(file.open());
    const std::int64_t n = file.recordCount().valueOr(-1);
    file.close();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ntx::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path input = ntx::fuzz::inputFile(text, "input.txt");
    // One Birthday file for the whole run, emptied before each input: making a new file
    // each time would take most of the run.
    static const ntx::test::TempFolder folder;
    static ntx::ErrorManager errors;
    static ntx::FileAccessManager people(ntx::birthdayFile(), errors, folder.path());
    check(people.open());
    check(sqlite3_exec(people.database().handle(), "DELETE FROM BDAY", nullptr, nullptr, nullptr) ==
          SQLITE_OK);
    people.close();
    const ntx::Date today = ntx::composeDate(12, 11, 2026);

    const ntx::ImportSummary plan = ntx::importPeople(people, input, ntx::ImportMode::Plan, today);
    const ntx::ImportSummary done = ntx::importPeople(people, input, ntx::ImportMode::Write, today);
    check(plan.outcome.error() == done.outcome.error());
    check(plan.added == done.added && plan.skipped == done.skipped && plan.twice == done.twice);
    check(plan.problems == done.problems && plan.notices == done.notices);
    if (!done.outcome) return 0;  // a file that cannot be read at all
    check(done.written);
    check(peopleIn(people) == done.added);

    const ntx::ImportSummary again =
        ntx::importPeople(people, input, ntx::ImportMode::Write, today);
    check(again.outcome.ok());
    check(again.added == 0 && again.twice == 0);
    check(again.skipped == done.added + done.skipped + done.twice);
    check(peopleIn(people) == done.added);
    return 0;
}
