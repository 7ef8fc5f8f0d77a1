/*
 * Reads the Birthday and Reminder files for a window of days from today, and loads one person's
 * whole record on request. Both read functions follow the same steps. They clamp the days, keep
 * the file open for the call through OpenFor, and build a View with a key, a filter and a narrow
 * field selection. They then page through it with readAll and stable-sort the result by day.
 * Birthdays are further checked against the window through nextBirthday, since the month filter
 * alone takes whole months.
 */
#include "reminding/UpcomingBirthdays.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"
#include "platform/format/Text.h"
#include "platform/store/SortKey.h"
#include "platform/store/View.h"

namespace ntx {
namespace {

// Rows asked for per readRows call; readAll takes a batch shorter than this as the last one.
constexpr std::size_t kRowsAtOnce = 500;

// A negative count becomes 0, meaning today only, and anything above kMostDaysAhead becomes it, so
// daysAhead(400) gives 366.
int daysAhead(int days) {
    return std::clamp(days, 0, kMostDaysAhead);
}

// "MONTH(BIR:DOB) = 12 OR MONTH(BIR:DOB) = 1": the months the days touch, so that only the
// people born in them are read; empty when the days touch every month.
std::string monthFilter(Date today, int days) {
    // Indexed by month 1 to 12, slot 0 unused. Today 30 December with 5 days touches December and
    // January, and the loop below writes them in month order, giving "MONTH(BIR:DOB) = 1 OR
    // MONTH(BIR:DOB) = 12".
    std::array<bool, 13> touched{};
    for (int d = 0; d <= days; ++d) touched.at(static_cast<std::size_t>(monthOf(today + d))) = true;
    std::string filter;
    int count = 0;
    for (int m = 1; m <= 12; ++m) {
        if (!touched.at(static_cast<std::size_t>(m))) continue;
        ++count;
        if (!filter.empty()) filter += " OR ";
        filter += "MONTH(BIR:DOB) = " + std::to_string(m);
    }
    return count == 12 ? std::string() : filter;
}

// Reads every row of `view`, many at a time, handing each to `take`.
template <class Take>
Status readAll(View& view, Take take) {
    // Empty on the first batch, so reading starts at the top of the view; afterwards it holds the
    // key values and rowid of the last row read.
    std::optional<KeyPosition> after;
    for (;;) {
        auto rows = view.readRows(after ? &*after : nullptr, false, kRowsAtOnce);
        if (!rows) return rows.failure();
        for (const ViewRow& row : *rows) take(row);
        // A short or empty batch ends the read, so a view holding an exact multiple of kRowsAtOnce
        // rows costs one more call that returns nothing.
        if (rows->size() < kRowsAtOnce) return {};
        // The last row's values can be moved out because `take` has already seen the whole batch.
        after = KeyPosition{std::move(rows->back().values), rows->back().rowid};
    }
}

// Opens `file` for the length of one read.
class OpenFor {
  public:
    // The open's status is kept so that the destructor closes only a file this object actually
    // opened.
    explicit OpenFor(FileAccessManager& file) : file_(file), opened_(file.open()) {}
    ~OpenFor() {
        if (opened_) file_.close();
    }
    // Copies are deleted so that each successful open is followed by exactly one close.
    OpenFor(const OpenFor&) = delete;
    OpenFor& operator=(const OpenFor&) = delete;
    [[nodiscard]] const Status& status() const { return opened_; }

  private:
    FileAccessManager& file_;
    Status opened_;
};

}  // namespace

Date nextBirthday(Date dob, Date from) {
    if (!isValidDate(dob) || !isValidDate(from)) return kNoDate;
    const YearMonthDay born = toYearMonthDay(dob);
    // Tries this year, then next year. For someone born 3 March asked from 10 May, this year's 3
    // March lies before `from`, so next year's is returned.
    for (int year = yearOf(from); year <= yearOf(from) + 1; ++year) {
        int day = born.day;
        // 29 February comes a day early in a common year rather than on 1 March.
        if (born.month == 2 && day == 29 && !isRealDay(year, 2, 29)) day = 28;
        const Date birthday = composeDate(born.month, day, year);
        // A day composeDate cannot make yields kNoDate and moves on to the next year, and after
        // the second year to kNoDate.
        if (birthday != kNoDate && birthday >= from) return birthday;
    }
    return kNoDate;
}

std::string_view weekdayName(Date d) {
    static constexpr std::string_view kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
    const int w = weekdayOf(d);
    // weekdayOf indexes kNames with Sunday at 0; a negative result gives an empty name.
    return w < 0 ? std::string_view() : kNames[w];
}

std::string listName(std::string_view last, std::string_view first) {
    const std::string_view l = trimRight(last);
    const std::string_view f = trimRight(first);
    // Blanks are trimmed first, so a padded but blank field counts as empty: ("Last  ", "  ")
    // gives "Last", and two blank names give an empty string.
    if (l.empty() || f.empty()) return std::string(l.empty() ? f : l);
    return std::string(l) + ", " + std::string(f);
}

Result<std::vector<UpcomingBirthday>> readUpcomingBirthdays(FileAccessManager& people, Date today,
                                                            int days) {
    days = daysAhead(days);
    // Declared before the view, so the view is destroyed while the file is still open.
    const OpenFor open(people);
    if (!open.status()) return open.status().failure();
    View view(people,
              ViewOptions{birkey::NameKey,
                          monthFilter(today, days),
                          0,
                          {},
                          FieldSelection{{bir::LASTNAME, bir::FIRSTNAME, bir::DOB}, false}});
    std::vector<UpcomingBirthday> found;
    // Both ends are included, so with 0 days only birthdays falling today are kept.
    const Date last = today + days;
    Status read = readAll(view, [&](const ViewRow& row) {
        const Date dob = static_cast<Date>(row.values.fields[bir::DOB].number);
        const Date day = nextBirthday(dob, today);
        // The test day <= dob also drops someone born today, whose next birthday is their date of
        // birth and would give age 0.
        if (day == kNoDate || day > last || day <= dob) return;
        // The age is the difference of the years: born in 1990 with the coming birthday in 2025
        // gives 35.
        found.push_back({day,
                         listName(row.values.fields[bir::LASTNAME].text,
                                  row.values.fields[bir::FIRSTNAME].text),
                         yearOf(day) - yearOf(dob), row.values, row.rowid});
    });
    if (!read) return read.failure();
    // The view gives name order; a stable sort by day keeps it within each day.
    std::stable_sort(
        found.begin(), found.end(),
        [](const UpcomingBirthday& a, const UpcomingBirthday& b) { return a.day < b.day; });
    return found;
}

Result<std::vector<UpcomingReminder>> readUpcomingReminders(FileAccessManager& reminders,
                                                            Date today, int days) {
    days = daysAhead(days);
    const OpenFor open(reminders);
    if (!open.status()) return open.status().failure();
    // The dates are compared as the numbers they are stored as; with days clamped, the upper end
    // is at most today + 366.
    const std::string filter =
        "REM:DATE >= " + std::to_string(today) + " AND REM:DATE <= " + std::to_string(today + days);
    View view(reminders,
              ViewOptions{remkey::DateKey,
                          filter,
                          0,
                          {},
                          FieldSelection{{rem::DESCRIPTION, rem::DATE, rem::THETIME}, false}});
    std::vector<UpcomingReminder> found;
    Status read = readAll(view, [&](const ViewRow& row) {
        found.push_back({static_cast<Date>(row.values.fields[rem::DATE].number),
                         static_cast<Time>(row.values.fields[rem::THETIME].number),
                         std::string(trimRight(row.values.fields[rem::DESCRIPTION].text)),
                         row.rowid});
    });
    if (!read) return read.failure();
    // Reminders on the same day are ordered by time; equal day and time keep the date key's order
    // from the view.
    std::stable_sort(found.begin(), found.end(),
                     [](const UpcomingReminder& a, const UpcomingReminder& b) {
                         return std::tie(a.day, a.time) < std::tie(b.day, b.time);
                     });
    return found;
}

bool loadPerson(FileAccessManager& people, const RecordValues& found, std::int64_t rowid,
                Failure* failed) {
    const OpenFor open(people);
    if (!open.status()) {
        if (failed != nullptr) *failed = open.status().failure();
        return false;
    }
    // The row just before the person's own place in name order, so the next row read is theirs.
    View byName(people, ViewOptions{birkey::NameKey});
    // The key values with rowid - 1 place the read just before the person's own entry among rows
    // sharing those values.
    const KeyPosition before{found, rowid - 1};
    auto rows = byName.readRows(&before, false, 1);
    if (!rows && failed != nullptr) *failed = rows.failure();
    // A missing row or a different rowid (the person deleted, or their names changed) gives false
    // with `failed` untouched; only a read failure sets it.
    if (!rows || rows->empty() || rows->front().rowid != rowid) return false;
    // The record buffer is changed only once the row is confirmed, so a failed lookup leaves it as
    // it was.
    people.buffer().loadStored(rows->front().values, rowid);
    return true;
}

}  // namespace ntx
