/*
 * Tests the reminder edit form and the reminder list through their Qt widgets. ReminderForm opens
 * the frame fixture's reminders file and shows an owner widget. It inserts reminders straight into
 * the file, opens UpdateReminders with a request code while recording each response, and reads the
 * stored record back through a View. The form tests cover adding, moving a date by typing or by
 * the picker, refusing a blank description, view-only mode, a declined delete, the form's size,
 * and Alt+X quickly followed by Enter. The list test writes reminders before the frame opens, then
 * checks the toolbar count, tab order and titles, and the recount after the list closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "data/Globals.h"
#include "data/PersonCalculations.h"
#include "reminders/BrowseReminders.h"
#include "reminders/UpdateReminders.h"
#include "support/FormFixture.h"

namespace ntx {
namespace {

using test::activate;
using test::click;
using test::control;
using test::typedDate;
using test::typeInto;
using test::ymd;

const Date kToday = ymd(2026, 12, 11);  // the fixture's clock

struct ReminderForm : test::FrameFixture {
    ReminderForm() {
        EXPECT_TRUE(file().open());
        owner.show();
    }
    ~ReminderForm() { file().close(); }
    // The form and the test reach the same file and buffer this way, so values the test writes are
    // the ones the form opens on.
    FileAccessManager& file() { return first.files().reminders(); }

    // Adds a reminder; the buffer then holds it, as the list leaves it for a change.
    void add(const char* description, Date date, const char* comment = "") {
        RecordBuffer& b = file().buffer();
        b.clear();
        b.setText(rem::DESCRIPTION, description);
        b.setText(rem::COMMENT, comment);
        b.setDate(rem::DATE, date);
        // Both month fields are derived from the date, as the form itself does, so month-keyed
        // views and filters find the reminder.
        b.setNumber(rem::MONTHTAG2, monthOf(date));
        b.setText(rem::MONTHIS, std::string(monthName(monthOf(date))));
        ASSERT_TRUE(file().insert());
    }
    QWidget* open(std::uint8_t request) {
        // The request code must be set before run, which takes the request from first.
        first.requestCode = request;
        // Each response the form reports is appended; responses stays empty while the form is
        // still open or was closed without one.
        UpdateReminders::run(app, first, &owner,
                             [this](std::uint8_t r) { responses.push_back(r); });
        auto* form = owner.findChild<UpdateReminders*>();
        // Returns null when run shows no form or has already closed it, as a delete request does
        // after its confirmation.
        if (form == nullptr || !form->isVisible()) return nullptr;
        // Activating the form gives it focus, so simulated keys and clicks reach it.
        activate(form);
        return form;
    }
    // The stored reminder, read again from the file.
    RecordValues stored() {
        // An unkeyed, unfiltered view; the tests store one reminder, so its first record is the
        // one under test.
        View all(file(), {});
        EXPECT_TRUE(all.next());
        // Returns a copy of the values, so later reads into the buffer cannot change what the test
        // inspects.
        return file().buffer().values();
    }
    QWidget owner;
    std::vector<std::uint8_t> responses;
};

TEST(UpdateReminders, AnEmptyDateBecomesTodayWithItsMonth) {
    ReminderForm f;
    QWidget* form = f.open(InsertRecord);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Add Reminder");
    typeInto(control(form, "REM:DESCRIPTION"), "Buy a present");
    click(control<QPushButton>(form, "OK"));
    ASSERT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    const RecordValues r = f.stored();
    EXPECT_EQ(r.fields[rem::DESCRIPTION].text, "Buy a present");
    // No date was typed, so the stored date is the clock's date, and both month fields follow from
    // it: 12 and "December".
    EXPECT_EQ(r.fields[rem::DATE].number, kToday);
    EXPECT_EQ(r.fields[rem::MONTHTAG2].number, 12);
    EXPECT_EQ(r.fields[rem::MONTHIS].text, "December");
}

TEST(UpdateReminders, ADateMovedFromMarchToNovemberMovesBothMonthFields) {
    // Each way of entering the date gets a fresh fixture and file, so the two passes do not share
    // records.
    for (bool byPicker : {false, true}) {
        SCOPED_TRACE(byPicker ? "picker" : "typed");
        ReminderForm f;
        f.add("Dentist", ymd(2026, 3, 3));
        QWidget* form = f.open(ChangeRecord);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Edit Reminder");
        if (byPicker) {
            // The picker answers with this queued date instead of waiting for a user.
            f.ui.dates.answers = {ymd(2026, 11, 9)};
            click(control<QPushButton>(form, "CALENDAR"));
            EXPECT_EQ(f.ui.dates.requests.back().title, "Select a Date");
            // The picker opens on the date already in the field.
            EXPECT_EQ(f.ui.dates.requests.back().start, ymd(2026, 3, 3));
        } else {
            typeInto(control(form, "REM:DATE"), typedDate(ymd(2026, 11, 9)));
        }
        click(control<QPushButton>(form, "OK"));
        ASSERT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
        const RecordValues r = f.stored();
        EXPECT_EQ(r.fields[rem::DATE].number, ymd(2026, 11, 9));
        EXPECT_EQ(r.fields[rem::MONTHTAG2].number, 11);
        EXPECT_EQ(r.fields[rem::MONTHIS].text, "November");
    }
}

TEST(UpdateReminders, ADescriptionOfSpacesIsRefused) {
    ReminderForm f;
    QWidget* form = f.open(InsertRecord);
    ASSERT_NE(form, nullptr);
    // Only spaces count as an empty description: no response is sent, nothing is written, and the
    // form stays open.
    typeInto(control(form, "REM:DESCRIPTION"), "    ");
    click(control<QPushButton>(form, "OK"));
    EXPECT_TRUE(f.responses.empty());
    ASSERT_FALSE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.ui.messages.shown.back().caption, "Please note...");
    EXPECT_EQ(f.ui.messages.shown.back().text, "A 'Reminder Description' is required.");
    EXPECT_EQ(f.file().recordCount(), 0);
    EXPECT_TRUE(form->isVisible());
    // The form is still open after the refusal, so the test closes it itself.
    form->close();
}

TEST(UpdateReminders, TheViewCalendarNeverChangesTheDateAndViewWritesNothing) {
    ReminderForm f;
    f.add("Dentist", ymd(2026, 3, 3), "early");
    QWidget* form = f.open(ViewRecord);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "View Record");
    f.ui.dates.answers = {ymd(2030, 1, 1)};
    // In view mode the picker opens on no date and its answer is not copied into the date field.
    click(control<QPushButton>(form, "CALENDAR:2"));
    EXPECT_EQ(f.ui.dates.requests.back().start, kNoDate);
    EXPECT_EQ(control(form, "REM:DATE")->text(), typedDate(ymd(2026, 3, 3)));
    click(control<QPushButton>(form, "OK"));
    // Each call to stored reads the file again, so both the date and the comment are checked as
    // written.
    EXPECT_EQ(f.stored().fields[rem::DATE].number, ymd(2026, 3, 3));
    EXPECT_EQ(f.stored().fields[rem::COMMENT].text, "early");
}

TEST(UpdateReminders, DeleteAnsweredNoKeepsTheReminder) {
    ReminderForm f;
    f.add("Dentist", ymd(2026, 3, 3));
    // The reply to the delete confirmation, the one this test takes as No.
    f.ui.messages.answers = {2};
    // A delete request asks for confirmation without showing the form, so open returns null.
    EXPECT_EQ(f.open(DeleteRecord), nullptr);
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Confirm Delete");
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "Are you sure you want to delete the highlighted record?");
    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCancelled});
    EXPECT_EQ(f.file().recordCount(), 1);
}

// Alt+X ticks "exclude" and an Enter that follows at once saves the tick: the box's key
// ticks it straight away rather than after the pressed-button flash.
TEST(UpdateReminders, OpensAtItsMinimumSizeOnItsBackgroundPicture) {
    ReminderForm f;
    QWidget* form = f.open(InsertRecord);
    ASSERT_NE(form, nullptr);
    // The form opens at exactly its minimum size with a textured window background.
    EXPECT_EQ(form->size(), form->minimumSize());
    EXPECT_TRUE(form->autoFillBackground());
    EXPECT_FALSE(form->palette().brush(QPalette::Window).texture().isNull());
    click(control<QPushButton>(form, "CANCEL"));
}

TEST(UpdateReminders, AnEnterRightAfterTheTickKeySavesTheTick) {
    ReminderForm f;
    f.add("Dentist", ymd(2026, 3, 3));
    QWidget* form = f.open(ChangeRecord);
    ASSERT_NE(form, nullptr);
    QTest::keyClick(form, Qt::Key_X, Qt::AltModifier);
    // Return goes to whichever widget holds focus after Alt+X, with no event processing in
    // between, so the tick must already be set when the save runs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    EXPECT_EQ(f.stored().fields[rem::EXCLUDEFROMPRINT].number, 1);
}

TEST(BrowseReminders, TabsOrderAndCountAndClosingRecountsTheMonth) {
    test::FrameFixture f;
    {
        // The reminders are written and the file is closed before the frame opens, so the frame
        // counts them on start-up.
        FileAccessManager& file = f.first.files().reminders();
        ASSERT_TRUE(file.open());
        for (auto [text, date] :
             std::initializer_list<std::pair<const char*, Date>>{{"banana", ymd(2025, 12, 1)},
                                                                 {"Apple", ymd(2026, 9, 2)},
                                                                 {"cherry", ymd(2024, 9, 30)}}) {
            file.buffer().clear();
            file.buffer().setText(rem::DESCRIPTION, text);
            file.buffer().setDate(rem::DATE, date);
            file.buffer().setNumber(rem::MONTHTAG2, monthOf(date));
            ASSERT_TRUE(file.insert());
        }
        file.close();
    }
    Main& frame = f.openFrame();
    // Only one of the three reminders falls in December, the clock's month.
    EXPECT_EQ(frame.findChild<QLabel*>("GLO:ANYREMINDERS")->text(), "1  Reminders for December");
    f.choose("BROWSEREMINDERS");  // as the menu starts it, so the frame hears of the recount
    QPointer<BrowseReminders> list = frame.findChild<BrowseReminders*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Browse Reminder's");
    // The shared flag stays set while the list is open and is cleared once it closes.
    EXPECT_TRUE(f.app.shared.reminderListOpen);
    auto descriptions = [&] {
        QStringList out;
        for (int row = 0; row < list->list().model().rowCount(); ++row) {
            out << QString::fromStdString(
                list->list().model().rowAt(row)->values.fields[rem::DESCRIPTION].text);
        }
        return out;
    };
    EXPECT_EQ(descriptions(), (QStringList{"cherry", "banana", "Apple"}));  // by date
    auto* tabs = list->findChild<QTabBar*>("CURRENTTAB");
    // Tab 1 sorts by description, which brings in its own window title.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(list->windowTitle(), " All by Description");
    EXPECT_EQ(descriptions(),
              (QStringList{"Apple", "banana", "cherry"}));  // without regard to case
    // Tab 10 shows September only; the two September reminders from different years both count.
    tabs->setCurrentIndex(10);
    EXPECT_EQ(list->windowTitle(), " September only");
    EXPECT_EQ(list->findChild<QLabel*>("LOC:RECORDCOUNT")->text(), "2");
    // A tab whose month holds no reminders shows a count of 0.
    tabs->setCurrentIndex(3);
    EXPECT_EQ(list->findChild<QLabel*>("LOC:RECORDCOUNT")->text(), "0");

    // A December reminder added elsewhere shows in the toolbar once the list closes.
    FileAccessManager& other = f.first.files().reminders();
    ASSERT_TRUE(other.open());
    other.buffer().clear();
    other.buffer().setText(rem::DESCRIPTION, "Party");
    other.buffer().setDate(rem::DATE, ymd(2026, 12, 31));
    other.buffer().setNumber(rem::MONTHTAG2, 12);
    ASSERT_TRUE(other.insert());
    other.close();
    // Closing the list's sub-window, then processing events, lets the close handling clear the
    // flag and recount the month to 2.
    list->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(f.app.shared.reminderListOpen);
    EXPECT_EQ(frame.findChild<QLabel*>("GLO:ANYREMINDERS")->text(), "2  Reminders for December");
}

}  // namespace
}  // namespace ntx
