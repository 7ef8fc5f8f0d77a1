/*
 * Drives the main frame's windows through Qt events against data written in SetUp. FrameFixture
 * supplies a settable clock, queued message answers and menu commands. SetUp inserts five people
 * and one reminder through the file managers and closes them before opening the frame, so the
 * windows read the prepared data. The tests cover the upcoming window's two tables and days box,
 * Enter opening the edit form, refreshing after outside changes, and the find window's matching,
 * keys and reading in parts; rowsOf and columnOf turn tables into strings to compare.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <chrono>
#include <string>
#include <utility>

#include "birthdays/BrowseBirthdays.h"
#include "find/PeopleReading.h"
#include "find/Win_FindPeople.h"
#include "support/FormFixture.h"
#include "support/Waiting.h"
#include "upcoming/BrowseUpcomingBirthdays.h"

namespace ntx {
namespace {

using test::ymd;

// Joins each row's cells with '|', using an empty string where an item is missing, so a blank
// column still keeps its place; the reminder row's empty third column gives "||".
QStringList rowsOf(QTableWidget* t) {
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) != nullptr ? t->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Column `column` of every row.
QStringList columnOf(QTableWidget* t, int column) {
    QStringList cells;
    for (int r = 0; r < t->rowCount(); ++r) cells << t->item(r, column)->text();
    return cells;
}

// Dates are formatted by the same helper the typing tests use, so the expected rows follow the
// table's own date format.
QString shown(Date d) {
    return test::typedDate(d);
}

// A frame whose today is 28 December 2026, with people around the year's end.
class UpcomingAndFind : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is fixed before the frame opens, so every window sees the same today.
        f.ui.clock.set(ymd(2026, 12, 28), composeTime(9, 0));
        FileAccessManager& people = f.first.files().birthdays();
        ASSERT_TRUE(people.open());
        add({.last = "Today", .first = "Tim", .dob = ymd(1950, 12, 28)});
        add({.last = "Neu", .first = "Jahr", .dob = ymd(2001, 1, 1), .mobile = "(555) 123-4567"});
        // The expected table age of 36 is 2026 − 1990 at the coming birthday; the stored age and
        // its as-at date are not what the table shows.
        add({.last = "Müller",
             .first = "Élodie",
             .dob = ymd(1990, 12, 31),
             .age = 35,
             .asAt = ymd(2026, 1, 1),
             .email = "elodie.mueller@example.org"});
        add({.last = "Later", .first = "Too", .dob = ymd(1970, 1, 12)});
        // This birthday fell the day before today, so it stays outside every range short of a
        // whole year.
        add({.last = "Before", .first = "Just", .nick = "Jay", .dob = ymd(1970, 12, 27)});
        people.close();
        FileAccessManager& reminders = f.first.files().reminders();
        ASSERT_TRUE(reminders.open());
        RecordBuffer& r = reminders.buffer();
        r.clear();
        r.setText(rem::DESCRIPTION, "Buy a present");
        r.setDate(rem::DATE, ymd(2026, 12, 30));
        r.setNumber(rem::MONTHTAG2, 12);
        ASSERT_TRUE(reminders.insert());
        reminders.close();
        // The frame opens only after both files are closed, so its windows start from the written
        // records.
        f.openFrame();
    }

    // The caller must have the birthdays file open; the buffer is filled and inserted as one new
    // record.
    void add(const test::Person& p) {
        test::fillPerson(f.first.files().birthdays().buffer(), p);
        ASSERT_TRUE(f.first.files().birthdays().insert());
    }

    // Returns null if the menu command opened no upcoming window.
    BrowseUpcomingBirthdays* openUpcoming() {
        f.choose("BROWSEUPCOMING");
        return f.frame->findChild<BrowseUpcomingBirthdays*>();
    }

    test::FrameFixture f;
};

TEST_F(UpcomingAndFind, TheUpcomingWindowListsTheDaysAheadInDateOrderWithRemindersBelow) {
    auto* window = openUpcoming();
    ASSERT_NE(window, nullptr);
    auto* people = window->findChild<QTableWidget*>("UPCOMING:PEOPLE");
    auto* reminders = window->findChild<QTableWidget*>("UPCOMING:REMINDERS");
    ASSERT_NE(people, nullptr);
    ASSERT_NE(reminders, nullptr);
    // Rows are in date order with ages at the birthday: 2026 − 1950 = 76, 2026 − 1990 = 36, and
    // 2027 − 2001 = 26 because that birthday falls in the next year. Today's row says "Today"
    // where the others give a weekday.
    EXPECT_EQ(rowsOf(people), (QStringList{shown(ymd(2026, 12, 28)) + "|Today|Today, Tim|76",
                                           shown(ymd(2026, 12, 31)) + "|Thursday|Müller, Élodie|36",
                                           shown(ymd(2027, 1, 1)) + "|Friday|Neu, Jahr|26"}));
    EXPECT_EQ(rowsOf(reminders),
              (QStringList{shown(ymd(2026, 12, 30)) + "|Wednesday||Buy a present"}));
    // One more day reaches 12 January; none leaves the reminder out.
    auto* days = window->findChild<QSpinBox*>("LOC:DAYS");
    ASSERT_NE(days, nullptr);
    // The window starts at 14 days, which ends just before the person 15 days on.
    EXPECT_EQ(days->value(), 14);
    days->setValue(15);
    EXPECT_EQ(columnOf(people, 2).last(), "Later, Too");
    // At 1 the range ends tomorrow, so only today's person stays and the reminder two days on
    // drops out.
    days->setValue(1);
    EXPECT_EQ(columnOf(people, 2), QStringList{"Today, Tim"});
    EXPECT_EQ(reminders->rowCount(), 0);
    // The toolbar button brings the open window forward rather than opening another.
    f.choose("UPCOMINGBUT");
    EXPECT_EQ(f.frame->findChildren<BrowseUpcomingBirthdays*>().size(), 1);
}

TEST_F(UpcomingAndFind, EnterOpensThePersonsFormAndTheListFollowsChangesMadeElsewhere) {
    auto* window = openUpcoming();
    ASSERT_NE(window, nullptr);
    auto* people = window->findChild<QTableWidget*>("UPCOMING:PEOPLE");
    // Row 1 is the person born on the year's last day, second in date order.
    people->setFocus();
    people->selectRow(1);
    QTest::keyClick(people, Qt::Key_Return);
    auto* form = window->findChild<QDialog*>("UpdateBirthdays");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The form is modal to the window: the window stays disabled until the form closes.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(test::control(form, "BIR:LASTNAME")->text(), "Müller");
    test::typeInto(test::control(form, "BIR:FIRSTNAME"), "Elly");
    test::click(test::control<QPushButton>(form, "OK"));
    ASSERT_TRUE(test::waitUntil([&] { return window->isEnabled(); }));
    // The edited first name shows in the same row once the form closes.
    EXPECT_EQ(columnOf(people, 2).at(1), "Müller, Elly");
    EXPECT_EQ(people->currentRow(), 1);  // still on the person

    // Someone born on New Year's Eve added by another window shows within a second or two.
    FileAccessManager& file = f.first.files().birthdays();
    ASSERT_TRUE(file.open());
    add({.last = "Added", .first = "Ada", .dob = ymd(1980, 12, 31)});
    file.close();
    // The window looks at the file each second.
    ASSERT_TRUE(test::waitUntil([&] { return people->rowCount() == 4; }));
    // The new person shares the date with the edited one and sorts before it by name, so it takes
    // row 1.
    EXPECT_EQ(columnOf(people, 2).at(1), "Added, Ada");
}

TEST_F(UpcomingAndFind, FindingPeopleAsOneTypesIgnoringCaseAccentsAndPhoneSpacing) {
    auto* window = openUpcoming();
    ASSERT_NE(window, nullptr);
    // Ctrl+F is taken as a frame shortcut, so the frame must be the active window.
    QApplication::setActiveWindow(f.frame.get());
    QTest::keyClick(window->findChild<QTableWidget*>("UPCOMING:PEOPLE"), Qt::Key_F,
                    Qt::ControlModifier);
    auto* find = f.frame->findChild<Win_FindPeople*>();
    ASSERT_NE(find, nullptr);
    auto* text = find->findChild<QLineEdit*>("LOC:FINDTEXT");
    auto* found = find->findChild<QTableWidget*>("FIND:PEOPLE");
    auto* count = find->findChild<QLabel*>("FIND:COUNT");
    // The find window opens with its text box focused, ready for typing.
    EXPECT_EQ(QApplication::focusWidget(), text);
    struct Case {
        const char* typed;
        QStringList names;
    };
    // "today tim" finding nobody while "tim today" and "Tim To" both match shows that words must
    // come first name then last, and the last word may be a prefix. The "e" case lists its four
    // matches sorted by list name.
    const Case cases[] = {
        {"mul", {"Müller, Élodie"}},              // accents ignored
        {"ELODIE", {"Müller, Élodie"}},           // case and accents
        {"mueller@example", {"Müller, Élodie"}},  // e-mail address
        {"555 12", {"Neu, Jahr"}},                // digits whatever the spacing
        {"5551234567", {"Neu, Jahr"}},
        {"jay", {"Before, Just"}},      // nickname
        {"tim today", {"Today, Tim"}},  // first and last name together
        {"today tim", {}},
        {"Tim To", {"Today, Tim"}},
        {"e", {"Before, Just", "Later, Too", "Müller, Élodie", "Neu, Jahr"}},  // name order
        {"zzz", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        text->clear();
        QTest::keyClicks(text, QString::fromUtf8(c.typed));
        EXPECT_EQ(columnOf(found, 0), c.names) << c.typed;
    }
    // After the last case, an empty search, the count label is blank too.
    EXPECT_EQ(count->text(), "");

    // Down picks the next person found; Enter opens the one picked.
    text->clear();
    QTest::keyClicks(text, QStringLiteral("e"));
    // The four people matched by "e" are counted; Down moves from the first to the second, so
    // Enter opens the person with the last name "Later".
    EXPECT_EQ(count->text(), "4 people found");
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    auto* form = find->findChild<QDialog*>("UpdateBirthdays");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(test::control(form, "BIR:LASTNAME")->text(), "Later");
    f.ui.messages.answers = {2};
    test::click(test::control<QPushButton>(form, "CANCEL"));
    ASSERT_TRUE(test::waitUntil([&] { return find->isEnabled(); }));
}

TEST_F(UpcomingAndFind, CtrlFInTheBirthdayListOpensTheSearch) {
    f.choose("BROWSEBIRTHDAYS");
    auto* list = f.frame->findChild<BrowseBirthdays*>();
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(f.frame.get());
    QTest::keyClick(list->list().table(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(f.frame->findChild<Win_FindPeople*>(), nullptr);
}

// The window reads the file in slices of the event loop: keys typed meanwhile reach the text
// box while it says it is reading, and what they find shows when the reading ends. A person
// added elsewhere is found after the window has read the file again.
TEST_F(UpcomingAndFind, TheFindWindowTakesInputWhileItReadsTheFile) {
    // Adding 4 × kPartSize people in one transaction makes the file need several reading parts.
    FileAccessManager& people = f.first.files().birthdays();
    ASSERT_TRUE(people.open());
    ASSERT_TRUE(people.beginTransaction());
    const int many = 4 * static_cast<int>(PeopleReading::kPartSize);
    for (int i = 0; i < many; ++i) add({.last = "Many" + std::to_string(1000 + i), .first = "Max"});
    ASSERT_TRUE(people.commitTransaction());
    people.close();
    f.choose("BROWSEFIND");
    auto* find = f.frame->findChild<Win_FindPeople*>();
    ASSERT_NE(find, nullptr);
    // The first part was read on opening; from now on one part per slice.
    find->setReadingSlice(std::chrono::milliseconds(0));
    auto* text = find->findChild<QLineEdit*>("LOC:FINDTEXT");
    auto* found = find->findChild<QTableWidget*>("FIND:PEOPLE");
    auto* count = find->findChild<QLabel*>("FIND:COUNT");
    EXPECT_TRUE(find->isReading());
    EXPECT_EQ(count->text(), "Reading the people...");

    // Each key goes through the event queue, as a user's key does.
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_M, "m"}, {Qt::Key_A, "a"}, {Qt::Key_X, "x"}};
    for (const auto& [key, letter] : keys) {
        // postEvent makes the key travel through the queue, so the reading slices and the key
        // share the event loop.
        QCoreApplication::postEvent(text, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier,
                                                        QString::fromLatin1(letter)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(find->isReading());
        EXPECT_EQ(count->text(), "Reading the people...");
        // No rows show while reading, even though the typed text already matches.
        EXPECT_EQ(found->rowCount(), 0);
    }
    // Every key reached the box during the reading; the letters come out lower case because the
    // events carry lower-case text.
    EXPECT_EQ(text->text(), "max");
    ASSERT_TRUE(test::waitUntil([&] { return !find->isReading(); }));
    // Every added person has the first name Max, so all of them match. The count gives the full
    // total while the table is capped at kMostShown rows.
    EXPECT_EQ(count->text(), QStringLiteral("%1 people found").arg(many));
    EXPECT_EQ(found->rowCount(), static_cast<int>(Win_FindPeople::kMostShown));
    // Names sort in order, and Many1000 is the first of the added numbers.
    EXPECT_EQ(found->item(0, 0)->text(), "Many1000, Max");

    ASSERT_TRUE(people.open());
    // The new person matches "max" through the first name and sorts before all the others. The
    // count rising by one shows the window read the file again.
    add({.last = "Aaron", .first = "Maxine"});
    people.close();
    ASSERT_TRUE(test::waitUntil(
        [&] { return count->text() == QStringLiteral("%1 people found").arg(many + 1); }));
    EXPECT_EQ(found->item(0, 0)->text(), "Aaron, Maxine");
}

}  // namespace
}  // namespace ntx
