#include "exchange/Export.h"

#include <fstream>
#include <optional>

#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"
#include "exchange/CsvFormat.h"
#include "exchange/ICalendarWriter.h"
#include "exchange/VCardWriter.h"

namespace ntx {
namespace {

// How often a long pass tells its progress.
constexpr std::int64_t kProgressEvery = 256;
// Rows read from the view at a time: enough to make each read cheap, few for the memory.
constexpr std::size_t kRowsAtOnce = 500;

// An opened file that closes again when the export ends.
class OpenFile {
  public:
    explicit OpenFile(FileAccessManager& f) : f_(f), ok_(f.open()) {}
    ~OpenFile() {
        if (ok_) f_.close();
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

  private:
    FileAccessManager& f_;
    bool ok_;
};

struct Writer {
    const ExportRequest& request;
    std::ofstream& out;
    const ExchangeProgress& progress;
    ExportSummary& summary;
    std::unique_ptr<BirthdayEvents> events;
    double share = 1.0;  // of the whole pass that this part takes
    double before = 0.0;

    bool tell(std::int64_t done, std::int64_t total) const {
        if (!progress || done % kProgressEvery != 0) return true;
        const double part =
            total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
        return progress(before + share * part);
    }

    std::string personText(const ViewRow& row) {
        switch (request.format) {
            case ExchangeFormat::VCard4:
                return vcardText(row.values, VCardVersion::V4);
            case ExchangeFormat::VCard3:
                return vcardText(row.values, VCardVersion::V3);
            case ExchangeFormat::Csv:
                return csvRow(row.values);
            case ExchangeFormat::ICalendar:
                break;
        }
        if (!events)
            events = std::make_unique<BirthdayEvents>(
                BirthdayEventOptions{request.alarmDaysBefore, request.stamp});
        std::string ev = events->event(row.values, row.rowid);
        if (ev.empty()) ++summary.withoutBirthday;
        return ev;
    }

    // False when stopped or failed; `summary.error` says which.
    bool writePeople(FileAccessManager& people) {
        View view(people, request.people);
        if (!view.isValid()) return fail("The selection of people cannot be read.");
        const std::int64_t total = view.count().valueOr(0);
        std::int64_t done = 0;
        // Rows are taken many at a time, straight from the view, without the record buffer.
        std::optional<KeyPosition> after;
        for (;;) {
            auto rows = view.readRows(after ? &*after : nullptr, false, kRowsAtOnce);
            if (!rows) return fail("The Birthday file could not be read.");
            for (const ViewRow& row : *rows) {
                out << personText(row);
                ++done;
                if (!tell(done, total)) return fail("The export was stopped.");
            }
            if (rows->size() < kRowsAtOnce) break;
            after = KeyPosition{std::move(rows->back().values), rows->back().rowid};
        }
        summary.people = done - summary.withoutBirthday;
        return true;
    }

    bool writeReminders(FileAccessManager& reminders) {
        View view(reminders, {remkey::DateKey, "", 0, {}});
        const std::int64_t total = view.count().valueOr(0);
        view.reset();
        while (view.next()) {
            out << reminderEvent(reminders.buffer().values(), reminders.buffer().position(),
                                 request.stamp);
            ++summary.reminders;
            if (!tell(summary.reminders, total)) return fail("The export was stopped.");
        }
        return true;
    }

    bool fail(const std::string& why) {
        summary.error = why;
        return false;
    }
};

bool writeAll(Writer& w, FileAccessManager& people, FileAccessManager& reminders) {
    const bool calendar = w.request.format == ExchangeFormat::ICalendar;
    if (calendar) w.out << calendarBegin();
    if (w.request.format == ExchangeFormat::Csv) w.out << csvHeader();
    if (calendar && w.request.withReminders) w.share = 0.5;
    if (!w.writePeople(people)) return false;
    if (calendar && w.request.withReminders) {
        OpenFile open(reminders);
        if (!open.ok()) return w.fail("The Reminder file could not be opened.");
        w.before = 0.5;
        if (!w.writeReminders(reminders)) return false;
    }
    if (calendar) w.out << calendarEnd();
    return true;
}

}  // namespace

ViewOptions birthdayTabPeople(int tab) {
    if (tab == 1) return {birkey::ByAgeKey, "", 0, {}};
    if (tab >= 2 && tab <= 13)
        return {birkey::BirthdayMonthKey, "MONTH(BIR:DOB) = " + std::to_string(tab - 1), 0, {}};
    return {birkey::NameKey, "", 0, {}};
}

ExportSummary exportPeople(FileAccessManager& people, FileAccessManager& reminders,
                           const ExportRequest& request, const ExchangeProgress& progress) {
    ExportSummary summary;
    OpenFile open(people);
    if (!open.ok()) {
        summary.error = "The Birthday file could not be opened.";
        return summary;
    }
    std::filesystem::path part = request.file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            summary.error = "The file " + request.file.string() + " cannot be written.";
            return summary;
        }
        Writer w{request, out, progress, summary};
        const bool written = writeAll(w, people, reminders);
        out.close();
        if (written && !out)
            summary.error = "Writing " + request.file.string() + " failed (is the disk full?).";
        if (!written || !out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return summary;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, request.file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        summary.error = "The file " + request.file.string() + " cannot be written.";
        return summary;
    }
    summary.ok = true;
    if (progress) progress(1.0);
    return summary;
}

std::string exportReport(const ExportSummary& summary, const ExportRequest& request) {
    if (!summary.ok) return summary.error;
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
