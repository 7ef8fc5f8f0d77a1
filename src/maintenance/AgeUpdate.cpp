#include "maintenance/AgeUpdate.h"

#include <algorithm>

#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// The age and its as-at date are written; the guard is the dates as the view read them and
// the person still taking part.
const std::vector<int> kAgeFields{bir::AGE, bir::ASAT};
const std::vector<int> kGuardFields{bir::DOB, bir::ASAT, bir::UPDATEAGE};

}  // namespace

ViewOptions ageUpdateView() {
    ViewOptions options;
    options.key = -1;
    options.filter = kAgeUpdateFilter;
    return options;
}

std::optional<AgeAsAt> updatedAge(Date dob, Date asAt, Date today) {
    if (dob <= 0 || asAt <= 0) return std::nullopt;
    // Within what the age field holds, as every write through a record buffer is.
    const FieldDef& age = birthdayFile().fields[bir::AGE];
    const auto years =
        std::clamp<std::int64_t>(completedYears(dob, today), minimumOf(age), maximumOf(age));
    return AgeAsAt{years, today};
}

AgeWriter::AgeWriter(FileAccessManager& file, Date today) : file_(file), today_(today) {}

Status AgeWriter::write(std::int64_t rowid, const RecordValues& asRead) {
    const auto number = [&asRead](int field) {
        return asRead.fields[static_cast<std::size_t>(field)].number;
    };
    const auto dob = static_cast<Date>(number(bir::DOB));
    const auto asAt = static_cast<Date>(number(bir::ASAT));
    const std::optional<AgeAsAt> next = updatedAge(dob, asAt, today_);
    // A person without dates keeps both fields; nothing needs writing.
    if (!next) return {};
    if (!guarded_) {
        guarded_.emplace(file_.database(), birthdayFile(), kAgeFields, kGuardFields);
        plain_.emplace(file_.database(), birthdayFile(), kAgeFields, std::vector<int>{});
    }
    const Result<bool> written = guarded_->apply(rowid, {next->age, next->asAt}, {dob, asAt, 0});
    if (!written.ok()) return fail(written.failure());
    if (*written) {
        ++pending_;
        return {};
    }
    return reread(rowid);
}

// Someone saved the person after the view read it: work from the stored values.
Status AgeWriter::reread(std::int64_t rowid) {
    // Read as a record reads them, whatever another tool stored: age, as-at, then the guard.
    const Result<std::vector<std::int64_t>> stored = guarded_->read(rowid);
    if (!stored) return fail(stored.failure());
    if (stored->empty()) return {};  // deleted meanwhile
    const std::vector<std::int64_t>& now = *stored;
    return writeAge(rowid, static_cast<Date>(now[2]), static_cast<Date>(now[3]), now[4]);
}

Status AgeWriter::writeAge(std::int64_t rowid, Date dob, Date asAt, std::int64_t excluded) {
    const std::optional<AgeAsAt> next = updatedAge(dob, asAt, today_);
    if (!next || excluded != 0) return {};
    const Result<bool> written = plain_->apply(rowid, {next->age, next->asAt}, {});
    if (!written.ok()) return fail(written.failure());
    if (*written) ++pending_;
    return {};
}

Failure AgeWriter::fail(const Failure& failure) {
    Failure failed{ErrorCode::RecordUpdateError,
                   failure.text,
                   {std::string(birthdayFile().fileName), failure.text, {}, {}}};
    file_.errors().record(failed);
    return failed;
}

Status AgeWriter::commit() {
    if (Status committed = file_.commitTransaction(); !committed) {
        rollback();
        return committed;
    }
    updated_ += pending_;
    pending_ = 0;
    return {};
}

void AgeWriter::rollback() {
    file_.rollbackTransaction();
    pending_ = 0;
}

Status runAgeUpdate(FileAccessManager& file, Date today, int perTransaction,
                    std::int64_t* updated) {
    View view(file, ageUpdateView());
    AgeWriter writer(file, today);
    file.errors().clearError();
    Status outcome = view.isValid() ? Status() : failure("the people to update cannot be read");
    bool more = outcome.ok();
    while (more) {
        outcome = file.beginTransaction();
        if (!outcome) break;
        for (int i = 0; i < perTransaction && more; ++i) {
            more = view.next();
            if (more) outcome = writer.write(file.buffer().position(), file.buffer().values());
            if (!outcome) more = false;
        }
        // What was written before a failure stays.
        if (Status committed = writer.commit(); !committed) outcome = committed;
        if (!outcome) more = false;
    }
    if (outcome && file.errors().lastError() == ErrorCode::RecordReadError)
        outcome = Failure{ErrorCode::RecordReadError, file.errors().lastErrorText()};
    if (updated != nullptr) *updated = writer.updated();
    return outcome;
}

}  // namespace ntx
