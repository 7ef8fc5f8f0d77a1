/*
 * Tests the computations behind the upcoming list and the --upcoming command line. nextBirthday
 * gives the first birthday on or after a day. readUpcomingBirthdays and readUpcomingReminders pick
 * records from an OpenStore within a day range, in date then name order and in date and time
 * order. upcomingLine formats one entry as tab-separated date, name and age, and loadPerson puts a
 * found record back into the file's buffer; the last test runs the binary without a display and
 * compares its output with upcomingLine for the same person.
 */
#include "upcoming/UpcomingBirthdays.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <sstream>

#include "data/PersonRecord.h"
#include "support/OpenStore.h"
#include "upcoming/UpcomingCommand.h"

namespace ntx {
namespace {

using test::ymd;

// A 29 February birthday falls on 28 February in a common year, including 2100, a century year not
// divisible by 400. A 28 February birthday reached on a leap day is already past, so it moves to
// the next year.
TEST(UpcomingBirthdays, TheComingBirthdayAcrossMonthYearAndLeapDayEnds) {
    struct Case {
        Date dob, from, expected;
    };
    const Case cases[] = {
        {ymd(1980, 3, 15), ymd(2026, 3, 15), ymd(2026, 3, 15)},  // today itself
        {ymd(1980, 3, 15), ymd(2026, 3, 16), ymd(2027, 3, 15)},  // a day late: next year
        {ymd(1980, 1, 2), ymd(2026, 12, 28), ymd(2027, 1, 2)},   // over the year's end
        {ymd(1980, 12, 31), ymd(2026, 12, 31), ymd(2026, 12, 31)},
        {ymd(1980, 5, 1), ymd(2026, 4, 30), ymd(2026, 5, 1)},    // over a month's end
        {ymd(1980, 2, 29), ymd(2027, 2, 20), ymd(2027, 2, 28)},  // common year: 28 February
        {ymd(1980, 2, 29), ymd(2028, 2, 20), ymd(2028, 2, 29)},  // leap year: its own day
        {ymd(1980, 2, 29), ymd(2027, 3, 1), ymd(2028, 2, 29)},
        {ymd(1980, 2, 29), ymd(2100, 2, 1), ymd(2100, 2, 28)},  // 2100 is not a leap year
        {ymd(1980, 2, 28), ymd(2028, 2, 29), ymd(2029, 2, 28)},
        {ymd(1980, 3, 1), ymd(2027, 2, 28), ymd(2027, 3, 1)},
        {kNoDate, ymd(2026, 1, 1), kNoDate},
    };
    for (const Case& c : cases) {
        // The streamed dates name the failing case.
        EXPECT_EQ(nextBirthday(c.dob, c.from), c.expected)
            << "born " << yearOf(c.dob) << "-" << monthOf(c.dob) << "-" << dayOf(c.dob) << " from "
            << yearOf(c.from) << "-" << monthOf(c.from) << "-" << dayOf(c.from);
    }
}

TEST(UpcomingBirthdays, ListNameIsTheListsLastCommaFirst) {
    EXPECT_EQ(listName("Smith", "Ann"), "Smith, Ann");
    // Trailing spaces are trimmed and the comma is left out when either part is empty.
    EXPECT_EQ(listName("Smith  ", ""), "Smith");
    EXPECT_EQ(listName("", "Ann"), "Ann");
}

// EXPECT rather than ASSERT records a failed read yet still returns, with an empty vector.
std::vector<std::string> lines(test::OpenStore& s, Date today, int days) {
    const auto found = readUpcomingBirthdays(s.people(), today, days);
    EXPECT_TRUE(found.ok());
    std::vector<std::string> out;
    if (found)
        for (const UpcomingBirthday& b : *found) out.push_back(upcomingLine(b));
    return out;
}

// People around a year's end, a leap day and a month's end, some just outside the days.
void addPeopleAroundTheEnds(test::OpenStore& s) {
    s.addPerson({.last = "Ende", .first = "Jahr", .dob = ymd(1990, 12, 31)});
    s.addPerson({.last = "Neu", .first = "Jahr", .dob = ymd(2001, 1, 1)});
    s.addPerson({.last = "Later", .first = "Too", .dob = ymd(1970, 1, 12)});     // 15 days on
    s.addPerson({.last = "Before", .first = "Just", .dob = ymd(1970, 12, 27)});  // yesterday
    s.addPerson({.last = "Today", .first = "", .dob = ymd(1950, 12, 28)});
    s.addPerson({.last = "zebra", .first = "Anna", .dob = ymd(1999, 1, 1)});
    s.addPerson({.last = "Adler", .first = "Élise", .dob = ymd(2000, 1, 1)});
    s.addPerson({.last = "Leap", .first = "Lena", .dob = ymd(1996, 2, 29)});
    s.addPerson({.last = "Nodate", .first = "Nora"});
    // This date of birth lies after the days tested, so the first birthday is a year beyond it.
    s.addPerson({.last = "Unborn", .first = "Ulla", .dob = ymd(2027, 1, 5)});  // after today
}

TEST(UpcomingBirthdays, FromTodayToTheLastDayInDateThenNameOrder) {
    test::OpenStore s;
    addPeopleAroundTheEnds(s);
    // Entries on one day sort by name regardless of case, so "zebra" comes after "Neu". An empty
    // first name leaves only the last name, and ages are counted at the birthday: 2027 − 2000 =
    // 27.
    EXPECT_EQ(lines(s, ymd(2026, 12, 28), 14),
              (std::vector<std::string>{"2026-12-28\tToday\t76", "2026-12-31\tEnde, Jahr\t36",
                                        "2027-01-01\tAdler, Élise\t27", "2027-01-01\tNeu, Jahr\t26",
                                        "2027-01-01\tzebra, Anna\t28"}));
    // The last day counts; the day after does not.
    EXPECT_EQ(lines(s, ymd(2026, 12, 28), 15).back(), "2027-01-12\tLater, Too\t57");
    // Zero days means today only.
    EXPECT_EQ(lines(s, ymd(2026, 12, 28), 0), (std::vector<std::string>{"2026-12-28\tToday\t76"}));
    // 29 February on 28 February in a common year, on its own day in a leap year.
    EXPECT_EQ(lines(s, ymd(2027, 2, 27), 3),
              (std::vector<std::string>{"2027-02-28\tLeap, Lena\t31"}));
    EXPECT_EQ(lines(s, ymd(2028, 2, 27), 3),
              (std::vector<std::string>{"2028-02-29\tLeap, Lena\t32"}));
}

TEST(UpcomingBirthdays, AWholeYearListsEveryoneOnce) {
    test::OpenStore s;
    addPeopleAroundTheEnds(s);
    // Everybody with a date of birth, once; Ulla's first birthday lies beyond the year.
    const auto all = lines(s, ymd(2026, 12, 28), kMostDaysAhead);
    EXPECT_EQ(all.size(), 8U);
    EXPECT_EQ(all.front(), "2026-12-28\tToday\t76");
    EXPECT_EQ(all.back(), "2027-12-27\tBefore, Just\t57");
}

TEST(UpcomingBirthdays, RemindersOfTheSameDaysInDateAndTimeOrder) {
    test::OpenStore s;
    s.addReminder("Too late", ymd(2027, 1, 13));
    s.addReminder("Yesterday", ymd(2026, 12, 27));
    s.addReminder("New year", ymd(2027, 1, 1));
    s.addReminder("Today", ymd(2026, 12, 28));
    s.addReminder("Last day", ymd(2027, 1, 11));
    s.addReminder("Last year's", ymd(2025, 12, 30));
    // Today and the 14th day are in; yesterday, day 15 and last year's reminder are out, and the
    // rest come in date order.
    const auto found = readUpcomingReminders(s.reminders(), ymd(2026, 12, 28), 14);
    ASSERT_TRUE(found.ok());
    std::vector<std::string> names;
    for (const UpcomingReminder& r : *found) names.push_back(r.description);
    EXPECT_EQ(names, (std::vector<std::string>{"Today", "New year", "Last day"}));
}

// Two people share a name, so only the rowid tells their records apart.
TEST(UpcomingBirthdays, APersonFoundIsLoadedWholeForTheForm) {
    test::OpenStore s;
    s.addPerson({.last = "Same", .first = "Name", .dob = ymd(1980, 1, 2), .email = "one@x"});
    s.addPerson({.last = "Same", .first = "Name", .dob = ymd(1981, 1, 3), .email = "two@x"});
    const auto found = readUpcomingBirthdays(s.people(), ymd(2026, 1, 1), 5);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found->size(), 2U);
    for (const UpcomingBirthday& b : *found) {
        // Each found entry must position the buffer on its own record: the age 46 = 2026 − 1980
        // marks the first person, whose e-mail must then come back.
        ASSERT_TRUE(loadPerson(s.people(), b.person, b.rowid));
        EXPECT_EQ(s.people().buffer().position(), b.rowid);
        EXPECT_EQ(s.people().buffer().text(bir::EMAIL), b.age == 46 ? "one@x" : "two@x");
    }
}

// The command line prints the lines of today's birthdays to come, without a window.
TEST(UpcomingCommandLine, PrintsTheLinesAndEndsWithZero) {
    test::OpenStore s;
    const Date today = SystemClock().today();
    const YearMonthDay t = toYearMonthDay(today);
    // The birthday is 3 days from the real today, inside the default range but outside 2 days.
    const Date born = composeDate(t.month, t.day + 3, 1990);
    s.addPerson({.last = "Soon", .first = "Sam", .dob = born});
    s.addPerson({.last = "Far", .first = "Fay", .dob = composeDate(t.month, t.day + 20, 1990)});
    const Date soon = nextBirthday(born, today);
    const std::string expected =
        upcomingLine({soon, "Soon, Sam", yearOf(soon) - yearOf(born), {}, 0});
    // With the default days only the person 3 days on is printed; with --days 2 nobody is, so
    // standard output is empty.
    for (const auto& [args, out] :
         {std::pair{QStringList{QStringLiteral("--upcoming")}, expected + "\n"},
          std::pair{QStringList{QStringLiteral("--upcoming"), QStringLiteral("--days"),
                                QStringLiteral("2")},
                    std::string()}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The display variables are removed so the command is shown to need no window.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(s.folder.path().string()));
        p.start(QStringLiteral(NATALIX_BINARY), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), out);
    }
}

}  // namespace
}  // namespace ntx
