/*
 * Tests the birthday edit form, UpdateBirthdays, as the list calls it for insert, change and
 * delete. It covers the fields the form derives from the names and dates, the current-date
 * defaults and calendars, the checks that run when OK gets the focus, the photograph tab and the
 * help. The Fixture sets the shared state the form reads, opens the form through run with a
 * request code and records its responses. The fixture's stubs supply dates, files and message
 * answers and record what was asked.
 */
#include "birthdays/UpdateBirthdays.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "birthdays/Win_ViewImages.h"
#include "data/Globals.h"
#include "platform/qt/DialogUnits.h"
#include "support/FormFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::activate;
using test::click;
using test::control;
using test::tabOut;
using test::typedDate;
using test::typeInto;
using test::ymd;

const Date kToday = ymd(2026, 12, 11);        // the fixture's clock
const Date kProgramStart = ymd(2026, 12, 1);  // the day the frame opened

struct Fixture : test::FormFixture {
    Fixture() {
        // The form reads the start date and the shown photo from shared state, so each fixture
        // sets them first.
        app.shared.programStartDate = kProgramStart;
        app.shared.shownPhotoPath.clear();
        app.shared.shownPhotoName.clear();
    }

    // Calls the form as the list does; the window, or nullptr for a delete.
    QPointer<QWidget> open(std::uint8_t request) {
        // The list sets this flag for an insert, and the form is run with the same request code on
        // the first thread.
        app.shared.newBirthday = request == InsertRecord;
        first.requestCode = request;
        UpdateBirthdays::run(app, first, &owner, recorder());
        auto* form = owner.findChild<UpdateBirthdays*>();
        // Delete asks its question without opening a window, so no visible form means nullptr.
        if (form != nullptr && form->isVisible()) {
            activate(form);
            return form;
        }
        return nullptr;
    }

    void addPerson(const std::string& last, const std::string& firstName, Date dob, Date asAt) {
        FormFixture::addPerson([&](RecordBuffer& b) {
            b.setText(bir::LASTNAME, last);
            b.setText(bir::FIRSTNAME, firstName);
            b.setDate(bir::DOB, dob);
            b.setDate(bir::ASAT, asAt);
        });
    }

    // A picture of the given size in the Images folder; returns its path.
    std::string picture(const std::string& name, int width, int height) {
        std::filesystem::create_directories(folder / "Images");
        // Saved as a BMP at the given pixel size for the photograph tests to load.
        const std::string path = (folder / "Images" / name).string();
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(QString::fromStdString(path), "BMP");
        return path;
    }
};

QPushButton* button(QWidget* form, const char* name) {
    return control<QPushButton>(form, name);
}

TEST(UpdateBirthdays, InsertDerivesEveryField) {
    Fixture f;
    QPointer<QWidget> form = f.open(InsertRecord);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Add Birthday");
    // An insert opens with the focus in the last name, on a form with four tabs.
    EXPECT_TRUE(control(form, "BIR:LASTNAME")->hasFocus());
    EXPECT_EQ(control<QTabWidget>(form, "CURRENTTAB")->count(), 4);

    typeInto(control(form, "BIR:LASTNAME"), "Smith");
    typeInto(control(form, "BIR:FIRSTNAME"), "John");
    QLineEdit* dob = control(form, "BIR:DOB");
    typeInto(dob, typedDate(ymd(1980, 3, 15)));
    // Leaving the date-of-birth entry triggers the derivations checked next.
    tabOut(dob);
    // "Current Date" was empty: it becomes today, and the age and sign show at once.
    EXPECT_EQ(control(form, "BIR:ASAT")->text(),
              QString::fromStdString(
                  formatDate(*parsePicture("D017"), kToday, conventionsOfUserLocale())));
    // Born 15 March 1980; by 11 December 2026 the birthday has passed, so the age is 2026 - 1980 =
    // 46.
    EXPECT_EQ(control(form, "BIR:AGE:2")->text(), "46");
    EXPECT_EQ(control(form, "BIR:STAR")->text(), "Pisces");

    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(1);
    typeInto(control(form, "BIR:EMAIL"), "John.Smith@Example.ORG");
    click(button(form, "OK"));

    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    const auto john = f.stored("Smith", "John");
    ASSERT_TRUE(john);
    const auto& v = john->fields;
    // The names are combined in two orders, and the address name starts as first name then last
    // name.
    EXPECT_EQ(v[bir::CLIPNAME].text, "Smith, John");
    EXPECT_EQ(v[bir::CLIPNAME2].text, "John Smith");
    EXPECT_EQ(v[bir::ADD1].text, "John Smith");
    EXPECT_EQ(v[bir::DOB].number, ymd(1980, 3, 15));
    EXPECT_EQ(v[bir::ASAT].number, kToday);
    EXPECT_EQ(v[bir::AGE].number, 46);
    EXPECT_EQ(v[bir::MONTHBORN].text, "March");
    EXPECT_EQ(v[bir::DAYBORN].number, 15);
    // Day and month of birth are joined with two spaces.
    EXPECT_EQ(v[bir::DAYANDMONTHBORN].text, "15  March");
    EXPECT_EQ(v[bir::MONTHTAG].number, 3);
    EXPECT_EQ(v[bir::STAR].text, "Pisces");
    // The e-mail address is stored in lower case.
    EXPECT_EQ(v[bir::EMAIL].text, "john.smith@example.org");
    // A new person is neither excluded from ages nor left out of reports.
    EXPECT_EQ(v[bir::UPDATEAGE].number, 0);
    EXPECT_EQ(v[bir::SKIPPRINTBIRTH].number, 0);
}

// A new person's current date comes from three sources: the program's start date on entering the
// empty field, today from its button, and the calendar.
TEST(UpdateBirthdays, CurrentDateFromTheStartDateTodayOrTheCalendar) {
    Fixture f;
    QPointer<QWidget> form = f.open(InsertRecord);
    typeInto(control(form, "BIR:FIRSTNAME"), "Mia");
    // A new person's empty "Current Date" gets the day the program started when entered.
    control(form, "BIR:ASAT")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.buffer().date(bir::ASAT), kProgramStart);
    // "Today" gives today and the age again, 0 without a date of birth.
    click(button(form, "TODAYBUT"));
    EXPECT_EQ(f.buffer().date(bir::ASAT), kToday);
    EXPECT_EQ(f.buffer().number(bir::AGE), 0);
    // The calendar of the date of birth opens on it and derives from the date chosen.
    f.ui.dates.answers = {ymd(2001, 12, 23)};
    click(button(form, "CALENDAR"));
    ASSERT_EQ(f.ui.dates.requests.size(), 1u);
    EXPECT_EQ(f.ui.dates.requests[0].title, "Select a Date");
    // The date of birth is still empty, so the calendar starts on no date.
    EXPECT_EQ(f.ui.dates.requests[0].start, kNoDate);
    EXPECT_EQ(control(form, "BIR:DOB")->text(), typedDate(ymd(2001, 12, 23)));
    EXPECT_EQ(control(form, "BIR:STAR")->text(), "Capricorn");
    // From 23 December 2001 to 11 December 2026 the birthday is still to come, so the age is 24;
    // 23 December gives Capricorn.
    EXPECT_EQ(control(form, "BIR:AGE:2")->text(), "24");
    // The other calendar changes "Current Date" and the age with it.
    f.ui.dates.answers = {ymd(2011, 12, 23)};
    click(button(form, "CALENDAR:2"));
    // This calendar starts on the current date, which the Today button set.
    EXPECT_EQ(f.ui.dates.requests[1].start, kToday);
    // From 23 December 2001 to 23 December 2011 is exactly 10 years.
    EXPECT_EQ(control(form, "BIR:AGE:2")->text(), "10");
    // The address name gets its default when its entry is entered.
    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(1);
    control(form, "BIR:ADD1")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(control(form, "BIR:ADD1")->text(), "Mia");  // kept without trailing blanks
}

TEST(UpdateBirthdays, ChangeShowsEditBirthdayAndWritesBackTheNewDerivations) {
    Fixture f;
    f.addPerson("Brown", "Bea", ymd(1990, 1, 5), ymd(2011, 1, 1));  // derived fields not set
    QPointer<QWidget> form = f.open(ChangeRecord);
    EXPECT_EQ(form->windowTitle(), "Edit Birthday");
    // Brought up to date as soon as the window opens.
    EXPECT_EQ(control(form, "BIR:STAR")->text(), "Capricorn");
    // Born 5 January 1990; on 1 January 2011 the birthday has not come yet, so the age is 20, not
    // 21.
    EXPECT_EQ(control(form, "BIR:AGE:2")->text(), "20");

    QLineEdit* dob = control(form, "BIR:DOB");
    typeInto(dob, typedDate(ymd(1990, 8, 24)));
    click(button(form, "OK"));
    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    const auto bea = f.stored("Brown", "Bea");
    ASSERT_TRUE(bea);
    EXPECT_EQ(bea->fields[bir::ASAT].number, ymd(2011, 1, 1));  // kept
    EXPECT_EQ(bea->fields[bir::AGE].number, 20);
    // The new birth date, 24 August, gives Virgo and month 8; against the kept current date the
    // age stays 20.
    EXPECT_EQ(bea->fields[bir::STAR].text, "Virgo");
    EXPECT_EQ(bea->fields[bir::DAYANDMONTHBORN].text, "24  August");
    EXPECT_EQ(bea->fields[bir::MONTHTAG].number, 8);
    // The change replaces the record instead of adding one.
    EXPECT_EQ(f.people().recordCount(), 1);
}

TEST(UpdateBirthdays, ClearingTheDateOfBirthClearsCurrentDateAndTheDerivedFields) {
    Fixture f;
    f.addPerson("Brown", "Bea", ymd(1990, 1, 5), ymd(2011, 1, 1));
    QPointer<QWidget> form = f.open(ChangeRecord);
    typeInto(control(form, "BIR:DOB"), "");
    click(button(form, "OK"));
    const auto bea = f.stored("Brown", "Bea");
    ASSERT_TRUE(bea);
    const auto& v = bea->fields;
    // Every field derived from the date of birth, and the current date itself, ends up empty or
    // zero.
    EXPECT_EQ(v[bir::DOB].number, 0);
    EXPECT_EQ(v[bir::ASAT].number, 0);
    EXPECT_EQ(v[bir::AGE].number, 0);
    EXPECT_EQ(v[bir::MONTHBORN].text, "");
    EXPECT_EQ(v[bir::DAYBORN].number, 0);
    EXPECT_EQ(v[bir::DAYANDMONTHBORN].text, "");
    EXPECT_EQ(v[bir::MONTHTAG].number, 0);
    EXPECT_EQ(v[bir::STAR].text, "");
}

TEST(UpdateBirthdays, DeleteAsksWithoutAWindowAndDeletesOnlyOnYes) {
    // Answer 1 is Yes and 2 is No, each run in a fresh fixture.
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        Fixture f;
        f.addPerson("Brown", "Bea", ymd(1990, 1, 5), ymd(2011, 1, 1));
        f.ui.messages.answers = {answer};
        EXPECT_FALSE(f.open(DeleteRecord));
        ASSERT_EQ(f.ui.messages.shown.size(), 1u);
        EXPECT_EQ(f.ui.messages.shown[0].caption, "Confirm Delete");
        EXPECT_EQ(f.ui.messages.shown[0].text,
                  "Are you sure you want to delete the highlighted record?");
        EXPECT_EQ(f.ui.messages.shown[0].buttons, "&Yes|&No");
        EXPECT_EQ(f.responses,
                  std::vector<std::uint8_t>{answer == 1 ? RequestCompleted : RequestCancelled});
        EXPECT_EQ(f.first.responseCode, f.responses.back());
        EXPECT_EQ(f.people().recordCount(), answer == 1 ? 0 : 1);
        // No window opened, so no window setting such as Maximize was written.
        EXPECT_FALSE(f.settings.fetchValue("UpdateBirthdays", "Maximize").has_value());
    }
}

TEST(UpdateBirthdays, TheChecksWhenOkGetsTheFocusStopItAndMoveTheFocus) {
    struct Case {
        const char* what;
        Date dob, asAt;
        const char* last;
        int way;  // 0 click OK, 1 Tab into OK, 2 Enter in an entry
        const char* caption;
        const char* text;
        const char* focus;
    };
    const char* names = "At least a 'First' or 'Last' name is required.";
    const char* dates =
        " The 'Date Born' can not be a future date.|| Is the 'Current' date correct?";
    // Each case has one person whose record fails one check, whether OK is clicked, reached by Tab
    // or pressed through Enter; each leaves the form open with nothing sent.
    const Case cases[] = {
        {"no name, click", kNoDate, kNoDate, "", 0, "Please note...", names, "BIR:LASTNAME"},
        {"no name, Tab", kNoDate, kNoDate, "", 1, "Please note...", names, "BIR:LASTNAME"},
        {"born after current date, click", ymd(2011, 5, 5), ymd(2011, 1, 1), "Zed", 0,
         "Please correct...", dates, "BIR:DOB"},
        {"born after current date, Enter", ymd(2011, 5, 5), ymd(2011, 1, 1), "Zed", 2,
         "Please correct...", dates, "BIR:DOB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.addPerson(c.last, "", c.dob, c.asAt);
        QPointer<QWidget> form = f.open(ChangeRecord);
        // The second tab is shown first, so the test can see each check bring the form back to its
        // first tab.
        control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(1);
        QLineEdit* notes = control(form, "BIR:NOTES");
        if (c.way == 0) click(button(form, "OK"));
        if (c.way == 1) {
            // Tab focus on OK runs the checks; processEvents lets the form react before the
            // assertions.
            button(form, "OK")->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        if (c.way == 2) {
            control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(0);
            typeInto(notes, "a note");
            // Return in the notes entry acts as OK.
            QTest::keyClick(notes, Qt::Key_Return);
        }
        ASSERT_EQ(f.ui.messages.shown.size(), 1u);
        EXPECT_EQ(f.ui.messages.shown[0].caption, c.caption);
        EXPECT_EQ(f.ui.messages.shown[0].text, c.text);
        EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Exclamation);
        // The focus goes to the entry to correct: the last name for a missing name, the date of
        // birth for a birth after the current date.
        EXPECT_EQ(QApplication::focusWidget(), control(form, c.focus));
        EXPECT_EQ(control<QTabWidget>(form, "CURRENTTAB")->currentIndex(), 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(f.responses.empty());
    }
}

TEST(UpdateBirthdays, APhotographIsFittedInto110UnitsKeepingItsProportions) {
    struct Case {
        int width, height;
        QSize units;
    };
    // The longer side becomes 110 units and the other side keeps the ratio: 200x100 gives 110x55
    // and 30x60 gives 55x110, inside a region of 110x110.
    for (const Case& c : {Case{200, 100, {110, 55}}, Case{30, 60, {55, 110}}}) {
        SCOPED_TRACE(c.width);
        Fixture f;
        const std::string path = f.picture("photo.bmp", c.width, c.height);
        QPointer<QWidget> form = f.open(InsertRecord);
        control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(3);
        f.ui.files.answers = {path};
        click(button(form, "LOOKUPFILE"));

        ASSERT_EQ(f.ui.files.requests.size(), 1u);
        EXPECT_EQ(f.ui.files.requests[0].title, "Photograph");
        // The file dialog opens in the Images folder under the data folder.
        EXPECT_EQ(f.ui.files.requests[0].folder, (f.folder / "Images").string());
        EXPECT_EQ(f.ui.files.requests[0].filters, "Image Files (*.bmp *.gif *.wmf *.pcx *.jpg)");
        EXPECT_EQ(control(form, "BIR:PHOTOIMAGEPATH")->text().toStdString(), path);
        // Sizes are compared in dialog units, converted to pixels with the form's font.
        const DialogUnits du(form->font());
        EXPECT_EQ(control<QLabel>(form, "IMAGE1")->size(), du.toPixels(c.units));
        EXPECT_EQ(control<QWidget>(form, "REGION1")->size(), du.toPixels(QSize(110, 110)));
        EXPECT_EQ(control<QLabel>(form, "LOC:LOADING")->text(), "");
    }
}

TEST(UpdateBirthdays, RemovingThePhotographAsksFirst) {
    Fixture f;
    const std::string path = f.picture("photo.bmp", 40, 40);
    f.FormFixture::addPerson([&](RecordBuffer& b) {
        b.setText(bir::LASTNAME, "Brown");
        b.setText(bir::PHOTOIMAGEPATH, path);
    });
    QPointer<QWidget> form = f.open(ChangeRecord);
    auto* image = control<QLabel>(form, "IMAGE1");
    EXPECT_TRUE(image->size().isEmpty());  // not shown until the select button is reached
    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(3);  // it takes the focus
    EXPECT_EQ(QApplication::focusWidget(), button(form, "LOOKUPFILE"));
    EXPECT_FALSE(image->size().isEmpty());

    // No to the question shows Aborted and keeps both the path and the picture.
    f.ui.messages.answers = {2};
    click(button(form, "REMOVEBUT"));
    ASSERT_EQ(f.captions(), (std::vector<std::string>{"Please confirm...", "Aborted..."}));
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "Remove this photograph from view?||This does not delete the photograph from your "
              "computer.");
    EXPECT_EQ(f.ui.messages.shown[0].defaultButton, 1);
    EXPECT_EQ(f.ui.messages.shown[1].text, "No changes have been made.");
    EXPECT_EQ(f.buffer().text(bir::PHOTOIMAGEPATH), path);
    EXPECT_FALSE(image->size().isEmpty());

    // Yes clears the stored path and the picture but leaves the file on disk.
    f.ui.messages.answers = {1};
    click(button(form, "REMOVEBUT"));
    EXPECT_EQ(f.buffer().text(bir::PHOTOIMAGEPATH), "");
    EXPECT_TRUE(image->size().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(UpdateBirthdays, APathTooLongToKeepIsRefusedNotCut) {
    Fixture f;
    QPointer<QWidget> form = f.open(InsertRecord);
    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(3);
    // 1 + 140 + 4 = 145 characters; the path is refused whole, so the message names it and the
    // field stays empty.
    const std::string longPath = "/" + std::string(140, 'p') + ".jpg";
    f.ui.files.answers = {longPath};
    click(button(form, "LOOKUPFILE"));
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_NE(f.ui.messages.shown[0].text.find(longPath), std::string::npos);
    EXPECT_EQ(f.buffer().text(bir::PHOTOIMAGEPATH), "");
}

TEST(UpdateBirthdays, TestViewShowsThePhotographOrAsksForOne) {
    Fixture f;
    const std::string path = f.picture("photo.bmp", 40, 40);
    QPointer<QWidget> form = f.open(InsertRecord);
    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(3);
    // With no path yet, Test View asks for one and moves the focus to the select button.
    click(button(form, "TESTVIEW"));
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "No Photograph?");
    EXPECT_EQ(f.ui.messages.shown[0].text, "Use the [Select Photograph] button to add.");
    EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(QApplication::focusWidget(), button(form, "LOOKUPFILE"));

    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(0);
    typeInto(control(form, "BIR:LASTNAME"), "Smith");
    typeInto(control(form, "BIR:FIRSTNAME"), "John");
    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(3);
    typeInto(control(form, "BIR:PHOTOIMAGEPATH"), QString::fromStdString(path));
    click(button(form, "TESTVIEW"));
    // With a path, the viewer gets the path and the name, last name first, through shared state.
    EXPECT_EQ(f.app.shared.shownPhotoPath, path);
    EXPECT_EQ(f.app.shared.shownPhotoName, "Smith, John");
    auto* viewer = form->findChild<Win_ViewImages*>();
    ASSERT_NE(viewer, nullptr);
    viewer->close();
    EXPECT_TRUE(test::waitUntil([gone = QPointer(viewer)] { return gone.isNull(); }));
    // Closing the viewer leaves the form open.
    EXPECT_TRUE(form->isVisible());
}

TEST(UpdateBirthdays, SampleButtonAndHelp) {
    Fixture f;
    QPointer<QWidget> form = f.open(InsertRecord);
    control<QTabWidget>(form, "CURRENTTAB")->setCurrentIndex(3);
    click(button(form, "BUTTON9"));
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Sample button only...");
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "Use this same button from the Browse Birthdays window to |view the selected "
              "persons photograph.|| The printed report from that window also includes the "
              "photograph.");
    EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Information);

    // F1 on a control asks for the form's help topic, and the Help button asks for its keyword, in
    // that order.
    QTest::keyClick(button(form, "BUTTON9"), Qt::Key_F1);
    click(button(form, "HELP"));
    EXPECT_EQ(f.ui.help.asked,
              (std::vector<std::string>{"topic:UpdateBirthdays", "keyword:Update Birthdays"}));
}

}  // namespace
}  // namespace ntx
