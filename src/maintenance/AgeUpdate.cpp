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

bool AgeWriter::write(std::int64_t rowid, const RecordValues& asRead) {
    const auto number = [&asRead](int field) {
        return asRead.fields[static_cast<std::size_t>(field)].number;
    };
    const auto dob = static_cast<Date>(number(bir::DOB));
    const auto asAt = static_cast<Date>(number(bir::ASAT));
    const std::optional<AgeAsAt> next = updatedAge(dob, asAt, today_);
    // A person without dates keeps both fields; nothing needs writing.
    if (!next) return true;
    if (!guarded_) {
        guarded_.emplace(file_.database(), birthdayFile(), kAgeFields, kGuardFields);
        plain_.emplace(file_.database(), birthdayFile(), kAgeFields, std::vector<int>{});
    }
    const Result<bool> written = guarded_->apply(rowid, {next->age, next->asAt}, {dob, asAt, 0});
    if (!written) return fail(written.failure());
    if (*written) {
        ++pending_;
        return true;
    }
    return reread(rowid);
}

// Someone saved the person after the view read it: work from the stored values.
bool AgeWriter::reread(std::int64_t rowid) {
    // Read as a record reads them, whatever another tool stored: age, as-at, then the guard.
    const Result<std::vector<std::int64_t>> stored = guarded_->read(rowid);
    if (!stored) return fail(stored.failure());
    if (stored->empty()) return true;  // deleted meanwhile
    const std::vector<std::int64_t>& now = *stored;
    return writeAge(rowid, static_cast<Date>(now[2]), static_cast<Date>(now[3]), now[4]);
}

bool AgeWriter::writeAge(std::int64_t rowid, Date dob, Date asAt, std::int64_t excluded) {
    const std::optional<AgeAsAt> next = updatedAge(dob, asAt, today_);
    if (!next || excluded != 0) return true;
    const Result<bool> written = plain_->apply(rowid, {next->age, next->asAt}, {});
    if (!written) return fail(written.failure());
    if (*written) ++pending_;
    return true;
}

bool AgeWriter::fail(const Failure& failure) {
    file_.errors().report(ErrorCode::RecordUpdateError,
                          {std::string(birthdayFile().fileName), failure.text, {}, {}});
    return false;
}

bool AgeWriter::commit() {
    if (!file_.commitTransaction()) {
        rollback();
        return false;
    }
    updated_ += pending_;
    pending_ = 0;
    return true;
}

void AgeWriter::rollback() {
    file_.rollbackTransaction();
    pending_ = 0;
}

bool runAgeUpdate(FileAccessManager& file, Date today, int perTransaction, std::int64_t* updated) {
    View view(file, ageUpdateView());
    AgeWriter writer(file, today);
    file.errors().clearError();
    bool ok = view.isValid();
    bool more = ok;
    while (more) {
        if (!file.beginTransaction()) {
            ok = false;
            break;
        }
        for (int i = 0; i < perTransaction && more; ++i) {
            more = view.next();
            if (more && !writer.write(file.buffer().position(), file.buffer().values())) {
                ok = more = false;
            }
        }
        // What was written before a failure stays.
        if (!writer.commit()) ok = more = false;
    }
    if (file.errors().lastError() == ErrorCode::RecordReadError) ok = false;
    if (updated != nullptr) *updated = writer.updated();
    return ok;
}

}  // namespace ntx
