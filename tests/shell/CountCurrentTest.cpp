/*
 * Tests the two monthly counters, each run on a store fixture's thread with today fixed in
 * December 2026. Each returns a text such as "3  Reminders for December", with two spaces. Rows
 * count by month whatever their year, including rows left out of reports. Rows are added with the
 * files open, and the files are closed before each run, so the counter opens them itself; the
 * birthday counter also leaves its file closed afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "shell/CountCurrentBirthdays.h"
#include "shell/CountCurrentReminders.h"
#include "support/StoreFixture.h"

namespace ntx {
namespace {

using test::Person;
using test::StoreFixture;
using test::ymd;

// Today is 11 December 2026, so December is the month counted.
const Date kToday = ymd(2026, 12, 11);

TEST(CountCurrentBirthdays, CountsTheMonthOfAnyYearWhateverTheReportFlags) {
    struct Case {
        const char* what;
        std::vector<Person> people;
        const char* text;
    };
    // An empty file, or one holding only people without a date, gives an empty text rather than "0
    // ..."; in the third case Ann (31 Dec 1980) and Bob (1 Dec 2001, left out of reports) count,
    // while Brown on 30 Nov does not, giving 2.
    const Case cases[] = {
        {"empty file", {}, ""},
        {"nobody in December",
         {{.last = "Smith", .first = "Ann", .dob = ymd(1980, 3, 15), .age = 30}},
         "0  Birthdays for December"},
        {"born on the 31st of December in another year, one left out of reports",
         {{.last = "Smith", .first = "Ann", .dob = ymd(1980, 12, 31), .age = 45},
          {.last = "Jones", .first = "Bob", .dob = ymd(2001, 12, 1), .age = 24, .skipPrint = 1},
          {.last = "Brown", .first = "Cy", .dob = ymd(2001, 11, 30), .age = 25}},
         "2  Birthdays for December"},
        {"only people missing from the month key", {{.last = "Nobody", .first = "Nodate"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture s;
        ASSERT_TRUE(s.people().open());
        for (const Person& p : c.people) s.addPerson(p);
        s.people().close();
        EXPECT_EQ(CountCurrentBirthdays::run(s.thread, kToday).text, c.text);
        // The counter closes the file it opened, and no message is shown on success.
        EXPECT_FALSE(s.people().isOpen());
        EXPECT_TRUE(s.messages.shown.empty());
    }
}

TEST(CountCurrentReminders, CountsTheMonthOfAnyYear) {
    StoreFixture s;
    ASSERT_TRUE(s.reminders().open());
    s.addReminder("Party", ymd(2027, 12, 24));     // next year
    s.addReminder("Old party", ymd(1999, 12, 1));  // years ago
    s.addReminder("Hidden", ymd(2026, 12, 5), 1);  // left out of reports, still counted
    s.addReminder("Dentist", ymd(2026, 11, 30));
    s.reminders().close();
    // December in 2027, 1999 and 2026 (the hidden one included) gives 3, while Dentist on 30
    // November is left out.
    const MonthCountResult count = CountCurrentReminders::run(s.thread, kToday);
    EXPECT_EQ(count.text, "3  Reminders for December");
    EXPECT_EQ(count.count, 3);
}

TEST(CountCurrentReminders, AFileThatCannotBeOpenedLeavesTheTextBlank) {
    StoreFixture s;
    {
        // Plain text in place of REMS.tps cannot be opened as a record file; the run then shows
        // one "File Access Error" message and returns an empty text.
        std::ofstream garbage(s.folder / "REMS.tps");
        garbage << "not a record file";
    }
    EXPECT_EQ(CountCurrentReminders::run(s.thread, kToday).text, "");
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "File Access Error");
}

}  // namespace
}  // namespace ntx
