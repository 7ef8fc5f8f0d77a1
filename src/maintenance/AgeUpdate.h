#pragma once
// The age update of the Birthday file without its window: which records take part, the
// completed-years rule applied to one record, and the writing of a batch of records in one
// transaction. The window (UpdateAges.h) drives it in slices; the tests and the bench drive
// it directly.
//
// Only the age and the as-at date are written, each person in one statement, worked out
// from the person as stored when written (inside the batch's write transaction), so a form
// that saved another field of the person meanwhile is never undone and no person ever has
// a new as-at date with an old age.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/format/Dates.h"
#include "platform/store/BatchWrite.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/View.h"

namespace ntx {

// The view of the persons that take part: physical order, not excluded from age updates.
inline constexpr const char* kAgeUpdateFilter = "BIR:UpdateAge=0";
[[nodiscard]] ViewOptions ageUpdateView();

// The safety copy of the Birthday file beside it, made before each run.
inline constexpr const char* kSafetyCopyName = "BDAYCopy.tps";

// What a person's age and as-at date become on `today`: nothing when the date of birth or
// the as-at date is missing (0 or below), else today and the completed years to it.
struct AgeAsAt {
    std::int64_t age = 0;
    Date asAt = kNoDate;
};
[[nodiscard]] std::optional<AgeAsAt> updatedAge(Date dob, Date asAt, Date today);

// Writes the age and as-at date of the records of one file, record by record, inside a
// transaction the caller opens and closes on the same file (FileAccessManager).
class AgeWriter {
  public:
    AgeWriter(FileAccessManager& file, Date today);

    // Brings the person at `rowid` up to date. `asRead` are the values the view delivered;
    // when the stored person differs from them (someone saved it since), the stored values
    // are read again and used. A failed write is recorded in the error manager as a
    // failed record update of the file, and returned; the transaction stays open.
    Status write(std::int64_t rowid, const RecordValues& asRead);

    // Persons whose age and as-at date were set in the open transaction, and in those
    // committed; commit() and rollback() end the transaction on the file.
    [[nodiscard]] std::int64_t pending() const { return pending_; }
    [[nodiscard]] std::int64_t updated() const { return updated_; }
    Status commit();
    void rollback();

  private:
    Status writeAge(std::int64_t rowid, Date dob, Date asAt, std::int64_t excluded);
    Status reread(std::int64_t rowid);
    Failure fail(const Failure& failure);

    FileAccessManager& file_;
    Date today_;
    std::optional<FieldUpdate> guarded_;  // writes when the person is still as read
    std::optional<FieldUpdate> plain_;    // writes without the guard
    std::int64_t pending_ = 0;
    std::int64_t updated_ = 0;
};

// Runs the whole update over the file's view in transactions of up to `perTransaction`
// persons (the tests and the bench; the window slices by time). Fails after a failed write
// or read; the transactions committed before it stay (`updated` counts their persons).
Status runAgeUpdate(FileAccessManager& file, Date today, int perTransaction,
                    std::int64_t* updated = nullptr);

}  // namespace ntx
