#include "exchange/Export.h"

#include "cards/CsvFormat.h"
#include "cards/ICalendarWriter.h"
#include "cards/KeptCardText.h"
#include "cards/VCardWriter.h"
#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"

namespace ntx {
namespace {

// Rows read from a view at a time: enough to make each read cheap, few for the memory and
// the length of one step.
constexpr std::size_t kRowsAtOnce = 200;
constexpr int kCardsCacheKilobytes = 16 * 1024;

}  // namespace

ExportPass::ExportPass(FileAccessManager& people, FileAccessManager& reminders,
                       ExportRequest request)
    : people_(people), reminders_(reminders), request_(std::move(request)) {
    part_ = request_.file;
    part_ += ".part";
}

// A pass left before its end leaves no file.
ExportPass::~ExportPass() {
    if (out_.is_open()) finish(true);
    closeFiles();
}

void ExportPass::closeFiles() {
    view_.reset();
    cache_.reset();
    cards_.reset();
    if (peopleOpen_) people_.close();
    if (remindersOpen_) reminders_.close();
    peopleOpen_ = remindersOpen_ = false;
}

bool ExportPass::fail(const std::string& why) {
    summary_.outcome = failure(why);
    phase_ = Phase::Failed;
    return false;
}

// Opens the Birthday file, the temporary file and the selection of people.
bool ExportPass::begin() {
    peopleOpen_ = openShowing(people_).ok();
    if (!peopleOpen_) return fail("The Birthday file could not be opened.");
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) return fail("The file " + request_.file.string() + " cannot be written.");
    if (request_.format == ExchangeFormat::ICalendar) out_ << calendarBegin();
    if (request_.format == ExchangeFormat::Csv) out_ << csvHeader();
    view_ = std::make_unique<View>(people_, request_.people);
    if (!view_->isValid()) {
        people_.errors().show(view_->filterFailure());
        return fail("The selection of people cannot be read.");
    }
    if (request_.format != ExchangeFormat::Csv) {
        cards_ = std::make_unique<KeptCards>(people_.database(), people_.def());
        // Each person's card is looked up beside their record, in another part of the file:
        // a fixed, larger share of its pages in memory keeps them from pushing each other out.
        cache_ = std::make_unique<PageCacheScope>(people_.database(), kCardsCacheKilobytes);
    }
    total_ = people_.errors().shown(view_->count()).valueOr(0);
    phase_ = Phase::People;
    return true;
}

// The person's kept card; a person without one gets one, kept with them at the end of the
// step, so that their UID stays the same in every later export and sync. A file that cannot
// keep cards (read-only, of an older layout) gives a new UID each time.
KeptCard ExportPass::keptCardOf(const ViewRow& row) {
    if (const auto kept = rowCards_.find(row.rowid); kept != rowCards_.end())
        return std::move(kept->second);
    KeptCard made{newCardUid(), {}, {}, revisionNow()};
    if (cards_ && cards_->ready() && !people_.isReadOnly()) {
        made.card = vcardText(row.values, VCardVersion::V4, &made);
        newCards_.emplace_back(row.rowid, made);
    }
    return made;
}

// Keeps the cards made in this step, all or none; when the file refuses them (the message
// says why) the people get new UIDs in the next export.
void ExportPass::keepNewCards() {
    if (newCards_.empty()) return;
    if (people_.errors().shown(people_.beginTransaction())) {
        bool kept = true;
        for (const auto& [rowid, card] : newCards_)
            if (kept = cards_->keep(rowid, card).ok(); !kept) break;
        if (kept) kept = people_.errors().shown(people_.commitTransaction()).ok();
        if (!kept) people_.rollbackTransaction();
    }
    newCards_.clear();
}

std::string ExportPass::personText(const ViewRow& row) {
    if (request_.format == ExchangeFormat::Csv) return csvRow(row.values);
    const KeptCard kept = keptCardOf(row);
    switch (request_.format) {
        case ExchangeFormat::VCard4:
            return vcardText(row.values, VCardVersion::V4, &kept);
        case ExchangeFormat::VCard3:
            return vcardText(row.values, VCardVersion::V3, &kept);
        case ExchangeFormat::Csv:
            return csvRow(row.values);
        case ExchangeFormat::ICalendar:
            break;
    }
    if (!events_)
        events_ = std::make_unique<BirthdayEvents>(
            BirthdayEventOptions{request_.alarmDaysBefore, request_.stamp});
    std::string ev = events_->event(row.values, kept.uid);
    if (ev.empty()) ++summary_.withoutBirthday;
    return ev;
}

// Rows are taken many at a time, straight from the view, without the record buffer. False
// when the view is read to its end (or failed).
bool ExportPass::writeRows(bool reminders, std::chrono::steady_clock::time_point deadline) {
    do {
        auto rows = view_->readRows(after_ ? &*after_ : nullptr, false, kRowsAtOnce);
        if (!rows) {
            (reminders ? reminders_ : people_).errors().show(rows.failure());
            return fail(reminders ? "The Reminder file could not be read."
                                  : "The Birthday file could not be read.");
        }
        // The cards of the rows read together are read in one query, not one each.
        rowCards_.clear();
        if (!reminders && cards_ && cards_->ready()) {
            std::vector<std::int64_t> rowids;
            rowids.reserve(rows->size());
            for (const ViewRow& row : *rows) rowids.push_back(row.rowid);
            Result<std::unordered_map<std::int64_t, KeptCard>> kept = cards_->ofRecords(rowids);
            if (kept) rowCards_ = std::move(*kept);
        }
        for (const ViewRow& row : *rows) {
            out_ << (reminders ? reminderEvent(row.values, row.rowid, request_.stamp)
                               : personText(row));
            ++done_;
        }
        if (rows->size() < kRowsAtOnce) return false;
        after_ = KeyPosition{std::move(rows->back().values), rows->back().rowid};
    } while (std::chrono::steady_clock::now() < deadline);
    return true;
}

bool ExportPass::step(std::chrono::steady_clock::time_point deadline) {
    if (phase_ == Phase::Start && !begin()) return false;
    if (phase_ == Phase::People) {
        const bool more = writeRows(false, deadline);
        keepNewCards();
        if (more) return true;
        if (phase_ == Phase::Failed) return false;
        summary_.people = done_ - summary_.withoutBirthday;
        phase_ = Phase::End;
        if (request_.format == ExchangeFormat::ICalendar && request_.withReminders) {
            remindersOpen_ = openShowing(reminders_).ok();
            if (!remindersOpen_) return fail("The Reminder file could not be opened.");
            view_ = std::make_unique<View>(reminders_, ViewOptions{remkey::DateKey, "", 0, {}});
            total_ = reminders_.errors().shown(view_->count()).valueOr(0);
            done_ = 0;
            after_.reset();
            phase_ = Phase::Reminders;
        }
        return true;
    }
    if (phase_ == Phase::Reminders) {
        if (writeRows(true, deadline)) return true;
        if (phase_ == Phase::Failed) return false;
        summary_.reminders = done_;
        phase_ = Phase::End;
    }
    return false;
}

double ExportPass::fraction() const {
    const double part = total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
    const bool twoParts = request_.format == ExchangeFormat::ICalendar && request_.withReminders;
    switch (phase_) {
        case Phase::Start:
            return 0.0;
        case Phase::People:
            return twoParts ? part / 2 : part;
        case Phase::Reminders:
            return 0.5 + part / 2;
        case Phase::End:
        case Phase::Failed:
            break;
    }
    return 1.0;
}

ExportSummary ExportPass::finish(bool stopped) {
    closeFiles();
    if (phase_ != Phase::End && phase_ != Phase::Failed)
        fail(stopped ? "The export was stopped." : "The export was not finished.");
    bool written = false;
    if (out_.is_open()) {
        if (phase_ == Phase::End && request_.format == ExchangeFormat::ICalendar)
            out_ << calendarEnd();
        out_.close();
        written = phase_ == Phase::End;
        if (written && !out_) {
            written = false;
            fail("Writing " + request_.file.string() + " failed (is the disk full?).");
        }
    }
    std::error_code ec;
    if (written) {
        std::filesystem::rename(part_, request_.file, ec);
        if (ec) fail("The file " + request_.file.string() + " cannot be written.");
    }
    if (phase_ == Phase::Failed) std::filesystem::remove(part_, ec);
    if (phase_ != Phase::End) phase_ = Phase::Failed;
    return summary_;
}

ExportSummary exportPeople(FileAccessManager& people, FileAccessManager& reminders,
                           const ExportRequest& request, const ExchangeProgress& progress) {
    ExportPass pass(people, reminders, request);
    return runWholePass(pass, progress);
}

std::string exportReport(const ExportSummary& summary, const ExportRequest& request) {
    if (!summary.outcome) return summary.outcome.error();
    std::string text = std::to_string(summary.people) +
                       (summary.people == 1 ? " person" : " people") + " written to " +
                       request.file.string() + ".";
    if (request.format == ExchangeFormat::ICalendar && request.withReminders)
        text += "|" + std::to_string(summary.reminders) +
                (summary.reminders == 1 ? " reminder" : " reminders") + " written.";
    if (summary.withoutBirthday > 0)
        text += "|" + std::to_string(summary.withoutBirthday) +
                (summary.withoutBirthday == 1 ? " person has" : " people have") +
                " no date of birth and no birthday in the calendar.";
    return text;
}

}  // namespace ntx
