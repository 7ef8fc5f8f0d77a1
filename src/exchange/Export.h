#pragma once
// Export of people (and, to a calendar, the reminders) to a vCard, iCalendar or CSV file.
// The people are read one at a time through a view, so memory stays the same for any
// number; the file is written under a temporary name and put in place only when whole, so
// a failed or stopped export leaves no half-written file (and an older file as it was).

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/PersonRecord.h"
#include "exchange/ExchangeFormat.h"
#include "platform/store/BatchWrite.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/KeptCards.h"
#include "platform/store/View.h"

namespace ntx {

struct ExportRequest {
    ExchangeFormat format = ExchangeFormat::VCard4;
    std::filesystem::path file;
    ViewOptions people;         // which people, in which order (key -1: the file's order)
    bool withReminders = true;  // iCalendar only
    int alarmDaysBefore = -1;   // iCalendar only; -1: no alarm
    std::time_t stamp = 0;      // when the file is written, for iCalendar's DTSTAMP
};

struct ExportSummary {
    Status outcome;  // failed: why the export failed or stopped
    std::int64_t people = 0;
    std::int64_t reminders = 0;
    std::int64_t withoutBirthday = 0;  // people left out of a calendar: no date of birth
};

class BirthdayEvents;

// The export in steps that its caller drives (a window from the event loop, in short
// slices): each step() writes people, then for a calendar the reminders, until its deadline.
// `people` and `reminders` are the thread's file access managers; the pass opens them at its
// first step and closes them at its end. Failures of the files are shown through their error
// manager, as a window shows them.
class ExportPass {
  public:
    ExportPass(FileAccessManager& people, FileAccessManager& reminders, ExportRequest request);
    ~ExportPass();
    ExportPass(const ExportPass&) = delete;
    ExportPass& operator=(const ExportPass&) = delete;

    // True while there is more to write; false once everything is written or the pass
    // failed (finish() says which).
    bool step(std::chrono::steady_clock::time_point deadline);
    // The share of the work done, 0 to 1.
    [[nodiscard]] double fraction() const;
    // Ends the pass: when everything was written the file takes its name; after a failure,
    // or when `stopped` before the end, no file is left and an older one stays as it was.
    ExportSummary finish(bool stopped = false);

  private:
    enum class Phase { Start, People, Reminders, End, Failed };
    bool begin();
    bool writeRows(bool reminders, std::chrono::steady_clock::time_point deadline);
    std::string personText(const ViewRow& row);
    KeptCard keptCardOf(const ViewRow& row);
    void keepNewCards();
    bool fail(const std::string& why);
    void closeFiles();

    FileAccessManager& people_;
    FileAccessManager& reminders_;
    ExportRequest request_;
    ExportSummary summary_;
    Phase phase_ = Phase::Start;
    std::filesystem::path part_;
    std::ofstream out_;
    bool peopleOpen_ = false;
    bool remindersOpen_ = false;
    std::unique_ptr<View> view_;
    std::optional<KeyPosition> after_;
    std::unique_ptr<BirthdayEvents> events_;
    std::unique_ptr<KeptCards> cards_;
    std::unordered_map<std::int64_t, KeptCard> rowCards_;  // of the rows read last
    std::unique_ptr<PageCacheScope> cache_;
    std::vector<std::pair<std::int64_t, KeptCard>> newCards_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
};

// The whole export in one call (the command line and the tests); `progress` is told the
// share done now and then and stops the export when it answers false.
[[nodiscard]] ExportSummary exportPeople(FileAccessManager& people, FileAccessManager& reminders,
                                         const ExportRequest& request,
                                         const ExchangeProgress& progress = {});

// "123 people written to FILE." and what was left out, "|" between lines.
[[nodiscard]] std::string exportReport(const ExportSummary& summary, const ExportRequest& request);

}  // namespace ntx
