/*
 * Prints the coming birthdays without a window: runUpcoming sets up a thread on the data folder,
 * reads the birthdays due from the Birthday file, and writes each one through upcomingLine.
 */
#include "upcoming/UpcomingCommand.h"

#include <cstdio>

#include "data/ThreadContext.h"

namespace ntx {

std::string upcomingLine(const UpcomingBirthday& b) {
    const YearMonthDay d = toYearMonthDay(b.day);
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", d.year, d.month, d.day);
    // An age of 0 or less leaves the last column empty, so with age 36 the line ends in a tab and
    // 36, and with age 0 it ends in the tab alone.
    return std::string(day) + '\t' + b.name + '\t' + (b.age > 0 ? std::to_string(b.age) : "");
}

bool runUpcoming(const std::filesystem::path& folder, Date today, int days, std::ostream& out,
                 MessageService& messages) {
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    // What went wrong goes to the error stream, through the thread's messages.
    FileAccessManager& people = thread.files().birthdays();
    const auto found = showFileOutcome(people, readUpcomingBirthdays(people, today, days));
    if (found) {
        for (const UpcomingBirthday& b : *found) out << upcomingLine(b) << '\n';
        out.flush();
    }
    threads.end(thread.number());
    return found.ok();
}

}  // namespace ntx
