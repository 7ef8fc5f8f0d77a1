/*
 * Tests the Browse Birthdays list window against a frame fixture whose clock stands at 11 December
 * 2026. It covers the tabs with their filters and counts, row colours, the age line, hidden
 * columns, the clipboard and e-mail buttons, reopening with the saved column layout, printing,
 * keyboard and mouse access to the edit form, focus handling and sizing. Most tests use the
 * BirthdayList fixture, which writes six people to the Birthday file before the frame opens and
 * then starts the list. The fixture's message, clipboard, shell and procedure stubs record what
 * the list did and supply the user's answers.
 */
#include "birthdays/BrowseBirthdays.h"
#include "birthdays/Win_ViewNotes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/Globals.h"
#include "platform/format/PictureFormatter.h"
#include "reports/engine/ReportPreview.h"
#include "support/FrameFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::FrameFixture;

// Puts the focus into a control of a tab page, showing its page first.
void focusInto(QWidget* control) {
    // Walks from the control up to the window and, on each tab widget on the way, selects the page
    // that holds the control, so nested pages all become visible before the focus is set.
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* pages = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->widget(i)->isAncestorOf(control)) pages->setCurrentIndex(i);
            }
        }
    }
    // A mouse focus reason, as if the user had clicked into the control.
    control->setFocus(Qt::MouseFocusReason);
}
using test::ymd;

// People that show every rule of the list; today is 11 December 2026.
void addPeople(FrameFixture& f) {
    // Written straight to the file before the list opens, so the list loads all six people on its
    // first read.
    FileAccessManager& file = f.first.files().birthdays();
    ASSERT_TRUE(file.open());
    struct P {
        const char* last;
        const char* first;
        Date dob;
        Date asAt;
        int age;
        int updateAge;
        int skip;
    };
    // Ages as stored in the AGE field: Smith 31, Noel 35, Grey 40, Skip 55, Ben and Nina 0; the
    // age tab and digit-search tests rely on these numbers.
    const P people[] = {
        {"Smith", "Ann", ymd(1980, 3, 15), ymd(2011, 3, 15), 31, 0, 0},
        {"Noel", "Holly", ymd(1990, 12, 25), ymd(2026, 1, 1), 35, 0, 0},  // born this month: blue
        {"Grey", "Gus", ymd(1985, 12, 1), ymd(2026, 1, 1), 40, 1, 0},     // excluded: grey
        {"Nodate", "Nina", kNoDate, kNoDate, 0, 0, 0},                    // on the Name tab only
        {"Baby", "Ben", ymd(2026, 5, 2), ymd(2026, 6, 1), 0, 0, 0},       // age 0: not on "Age"
        {"Skip", "Sam", ymd(1970, 7, 7), ymd(2026, 1, 1), 55, 0, 1},  // left out of reports: grey
    };
    for (const P& p : people) {
        RecordBuffer& b = file.buffer();
        b.clear();
        b.setText(bir::LASTNAME, p.last);
        b.setText(bir::FIRSTNAME, p.first);
        b.setDate(bir::DOB, p.dob);
        b.setDate(bir::ASAT, p.asAt);
        b.setNumber(bir::AGE, p.age);
        // Set by hand from the date of birth, as the edit form derives them when it saves a
        // record.
        b.setNumber(bir::MONTHTAG, monthOf(p.dob));
        b.setNumber(bir::DAYBORN, dayOf(p.dob));
        b.setNumber(bir::UPDATEAGE, p.updateAge);
        b.setNumber(bir::SKIPPRINTBIRTH, p.skip);
        // The address name, which the clipboard test expects as "Ann Smith".
        b.setText(bir::ADD1, std::string(p.first) + " " + p.last);
        ASSERT_TRUE(file.insert());
    }
    file.close();
}

class BirthdayList : public ::testing::Test {
  protected:
    void SetUp() override {
        addPeople(f);
        f.openFrame();
        // start returns nullptr when the list can't open, and the assertion stops the test before
        // anything uses list.
        list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        // Closing the MDI sub-window closes the list; the QPointer is null if a test has already
        // closed it.
        if (list) list->parentWidget()->close();
    }
    QStringList names() {
        QStringList out;
        // Reads the last names in the model's current row order, so the result shows both the
        // tab's filter and its sort.
        for (int row = 0; row < list->list().model().rowCount(); ++row) {
            out << QString::fromStdString(
                list->list().model().rowAt(row)->values.fields[bir::LASTNAME].text);
        }
        return out;
    }
    void pickTab(const char* useName) {
        auto* tabs = list->findChild<QTabBar*>("CURRENTTAB");
        for (int i = 0; i < tabs->count(); ++i) {
            // Tabs are matched by their data, names such as TAB1 or DEC, not by their captions.
            if (tabs->tabData(i).toString() == useName) tabs->setCurrentIndex(i);
        }
    }
    void highlight(const char* lastName) {
        const int row = static_cast<int>(names().indexOf(lastName));
        // A name that is not in the current rows gives -1 and stops the test here.
        ASSERT_GE(row, 0) << lastName;
        list->list().selectRow(row);
    }
    FrameFixture f;
    QPointer<BrowseBirthdays> list;
};

TEST_F(BirthdayList, TabsSelectAndCountTheirPeople) {
    EXPECT_EQ(list->windowTitle(), "Browse Birthdays");
    // On opening, everyone is listed sorted by last name.
    EXPECT_EQ(names(), (QStringList{"Baby", "Grey", "Nodate", "Noel", "Skip", "Smith"}));
    EXPECT_EQ(list->recordCount(), 6);
    struct Case {
        const char* tab;
        const char* caption;
        QStringList people;
    };
    const Case cases[] = {
        {"TAB2", " Birthdays by Age", {"Smith", "Noel", "Grey", "Skip"}},
        {"FEB", " February only", {}},
        {"DEC", " December only", {"Grey", "Noel"}},
        {"MAY", " May only", {"Baby"}},
        {"TAB1", " All Birthdays by Name", {"Baby", "Grey", "Nodate", "Noel", "Skip", "Smith"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        pickTab(c.tab);
        EXPECT_EQ(list->windowTitle(), c.caption);
        EXPECT_EQ(names(), c.people);
        // For each tab the rows, the record count and the count label must agree.
        EXPECT_EQ(list->recordCount(), c.people.size());
        EXPECT_EQ(list->findChild<QLabel*>("LOC:RECORDCOUNT")->text(),
                  QString::number(c.people.size()));
        // STARBUT is visible on TAB1 only.
        EXPECT_EQ(list->findChild<QPushButton*>("STARBUT")->isVisible(),
                  std::string(c.tab) == "TAB1");
    }
}

TEST_F(BirthdayList, GreyForExcludedBlueForThisMonth) {
    const QStringList people = names();
    // The foreground colour of a person's first cell; an invalid QVariant means the row has no
    // colour of its own.
    auto colour = [&](const char* last) {
        return list->list().model().data(
            list->list().model().index(static_cast<int>(people.indexOf(last)), 0),
            Qt::ForegroundRole);
    };
    EXPECT_EQ(colour("Noel").value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(colour("Grey").value<QColor>(),
              QColor(128, 128, 128));  // born this month, but excluded
    EXPECT_EQ(colour("Skip").value<QColor>(), QColor(128, 128, 128));
    // Neither born this month nor excluded, so no colour is set.
    EXPECT_FALSE(colour("Smith").isValid());
    EXPECT_FALSE(colour("Nodate").isValid());
}

TEST_F(BirthdayList, TheAgeLineFollowsTheBoxAndThePerson) {
    // Smith, born 15 March 1980, is 30 on 15 March 2010 and 9 months older on 15 December 2010; 10
    // January 2011 is less than a further month on, so the line reads 30 years 9 months.
    f.ui.clock.set(ymd(2011, 1, 10), composeTime(9, 0));
    highlight("Smith");
    // Until the box is ticked, the line only asks the user to tick it.
    EXPECT_EQ(list->ageLine(), "To show current age tick box >");
    list->findChild<QCheckBox*>("LOC:HIDESHOWAGEYN")->setChecked(true);
    EXPECT_EQ(list->ageLine(), "30 years 9 months");
    highlight("Grey");
    // An excluded person (UPDATEAGE 1) gets no age even with the box ticked.
    EXPECT_EQ(list->ageLine(), "n/a - Set as excluded.");
    highlight("Nodate");
    EXPECT_EQ(list->ageLine(), "No date(s) entered.");
}

TEST_F(BirthdayList, ShowHideButtonsSwitchTheHiddenColumns) {
    auto& l = list->list();
    // Columns 4, 5 and 7 start hidden; SHOWAGEBUT shows 4 and 5, STARBUT shows 7, and a second
    // SHOWAGEBUT click hides them again.
    EXPECT_TRUE(l.table()->isColumnHidden(4) && l.table()->isColumnHidden(5) &&
                l.table()->isColumnHidden(7));
    list->findChild<QPushButton*>("SHOWAGEBUT")->click();
    // Widths are compared in the list's own units, with a tolerance of one for rounding through
    // pixels.
    EXPECT_NEAR(l.columnWidthUnits(4), 18, 1);
    EXPECT_NEAR(l.columnWidthUnits(5), 41, 1);
    list->findChild<QPushButton*>("STARBUT")->click();
    EXPECT_NEAR(l.columnWidthUnits(7), 38, 1);
    list->findChild<QPushButton*>("SHOWAGEBUT")->click();
    EXPECT_TRUE(l.table()->isColumnHidden(4));
}

TEST_F(BirthdayList, CopyTheAddressAndStartAnEmail) {
    highlight("Smith");
    list->findChild<QPushButton*>("CLIPBOARDBUT")->click();
    // The clipboard text starts with today's date in picture D18, so the expected text builds the
    // date the same way.
    const std::string day =
        formatDate(*parsePicture("D18"), f.ui.clock.today(), conventionsOfUserLocale());
    // The date, a blank line, the address name, then blank lines for the empty address lines, each
    // ended by CR LF.
    EXPECT_EQ(f.ui.clipboard.contents, day + "\r\n\r\nAnn Smith\r\n\r\n\r\n\r\n\r\n");
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Sent to Clipboard...");
    // The notice repeats the same lines joined by bars, each line indented by ten spaces.
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "          " + day +
                  "||          Ann Smith|          |          |          |"
                  "          |||||The above can now be 'Pasted' to your document.");

    // Nobody here has an e-mail address: No opens nothing, Yes opens an empty message.
    f.ui.messages.answers = {2, 1};
    list->findChild<QPushButton*>("INTERNETLINK")->click();
    EXPECT_TRUE(f.ui.shell.opened.empty());
    list->findChild<QPushButton*>("INTERNETLINK")->click();
    // Yes opens a bare mailto link with no address.
    EXPECT_THAT(f.ui.shell.opened, ::testing::ElementsAre("mailto:"));
    EXPECT_EQ(f.ui.messages.shown[1].text,
              "The selected person does not have an e-mail address.||Do you want to continue?");
    // The clipboard notice plus the two questions make three messages; Yes opens the link without
    // a further message.
    ASSERT_EQ(f.ui.messages.shown.size(), 3u) << "the link opened without a word";

    // A desktop without an e-mail program: the user is told.
    f.ui.shell.succeeds = false;
    f.ui.messages.answers = {1};
    list->findChild<QPushButton*>("INTERNETLINK")->click();
    // One more question, answered Yes, then the failure notice: five messages in all.
    ASSERT_EQ(f.ui.messages.shown.size(), 5u);
    EXPECT_EQ(f.ui.messages.shown[4].caption, "Please note...");
    EXPECT_EQ(f.ui.messages.shown[4].text,
              "No e-mail program could be started.||Please check that an e-mail program is set "
              "up on this computer.");
}

TEST_F(BirthdayList, SecondStartBringsTheListForwardAndClosingKeepsTheLayout) {
    EXPECT_TRUE(f.app.shared.birthdayListOpen);
    // A second start gives back the list that is already open, so there is still one sub-window.
    EXPECT_EQ(BrowseBirthdays::start(f.app, f.frame->mdiArea()), list.data());
    EXPECT_EQ(f.frame->mdiArea()->subWindowList().size(), 1);

    // Column 0 is set to 90 units so the test can check the width saved when the list closes.
    list->list().setColumnWidthUnits(0, 90);
    list->parentWidget()->close();
    // The window is deleted after its close, so the test waits until the QPointer turns null.
    ASSERT_TRUE(test::waitUntil([this] { return list.isNull(); }));
    EXPECT_FALSE(f.app.shared.birthdayListOpen);
    EXPECT_EQ(f.app.shared.birthdayListThread, 0);
    const auto saved = f.settings.fetchValue("BrowseBirthdays", "SRCF?Browse:2");
    ASSERT_TRUE(saved);
    // The saved format for Browse:2 begins with column 0's new width of 90.
    EXPECT_EQ(saved->substr(0, 3), "90L");
    // The designed format is stored beside it under its own key.
    EXPECT_EQ(f.settings.fetchValue("BrowseBirthdays", "SRCFOriginal?Browse:2"),
              BrowseBirthdays::kDesignedFormat);

    list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    EXPECT_NEAR(list->list().columnWidthUnits(0), 90, 1);
    EXPECT_TRUE(list->list().table()->isColumnHidden(4));  // hidden again at every opening
}

TEST_F(BirthdayList, PhotographAndPrintNeedTheirData) {
    highlight("Nodate");
    // Nina has neither a photograph nor a date of birth, so each button only shows its notice.
    list->findChild<QPushButton*>("BUTTON9")->click();
    list->findChild<QPushButton*>("PRTBUT")->click();
    ASSERT_EQ(f.ui.messages.shown.size(), 2u);
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "No photograph to display.||To add select [Change] then the [Photograph] tab.");
    EXPECT_EQ(f.ui.messages.shown[1].text,
              "No Date of Birth for the selected person.||This report requires that a 'Date Born:' "
              "be entered.");
}

// The print button starts the person's page on the list's thread with that person in the
// buffer; the list waits for it.
TEST_F(BirthdayList, PrintStartsThePersonsPageOnTheListsThread) {
    std::string printed;
    std::function<void()> done;
    // Registers a test procedure for the person's page, run on the caller's thread, which notes
    // the last name in the caller's buffer and keeps the done callback for the test to call.
    f.procedures.add(
        kPersonPageProcedure, ProcedureRun::CallersThread, [&](const ProcedureCall& call) {
            printed = call.callerThread->files().birthdays().buffer().text(bir::LASTNAME);
            done = call.done;
        });
    highlight("Noel");
    list->findChild<QPushButton*>("PRTBUT")->click();
    EXPECT_EQ(printed, "Noel");
    // The list stays disabled while the page runs and is enabled again only when done is called.
    EXPECT_FALSE(list->isEnabled());
    ASSERT_TRUE(done);
    done();
    EXPECT_TRUE(list->isEnabled());
}

// With the program's own report: the page's preview opens, the list waits for it, and the shown
// photo path is cleared when the preview closes.
TEST_F(BirthdayList, PrintShowsThePersonsPageAndTheListWaitsForItsPreview) {
    highlight("Noel");
    list->findChild<QPushButton*>("PRTBUT")->click();
    ReportPreview* preview = nullptr;
    // The preview is a top-level window, so it is looked for among the application's top-level
    // widgets until one is visible.
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) preview = p;
        return preview != nullptr;
    }));
    EXPECT_FALSE(list->isEnabled());
    preview->close();
    ASSERT_TRUE(test::waitUntil([&] { return list->isEnabled(); }));
    EXPECT_TRUE(f.app.shared.shownPhotoPath.str().empty());
}

// A Birthday file that cannot be opened: the list shows the one standard message and does
// not open, nothing else shows it again.
TEST(BirthdayListFile, AFileThatCannotBeOpenedShowsOneMessage) {
    FrameFixture f;
    f.openFrame();
    // Text that is not a record file, written over BDAY.tps after the frame opened, makes the next
    // open fail.
    std::ofstream(f.folder / "BDAY.tps", std::ios::binary) << "not a record file";
    // Messages from opening the frame are dropped, so only those caused by start are counted.
    f.ui.messages.shown.clear();
    EXPECT_EQ(BrowseBirthdays::start(f.app, f.frame->mdiArea()), nullptr);
    // Pending events run here, so a message posted later would still be counted.
    QApplication::processEvents();
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "File Access Error");
    // Only the start of the text is compared, because the rest depends on the error.
    EXPECT_THAT(f.ui.messages.shown[0].text,
                ::testing::StartsWith("File BDAY.tps could not be opened.  Error: "));
}

TEST(MailLink, TheAddressIsPercentEncoded) {
    struct Case {
        const char* address;
        const char* link;
    };
    // Characters such as ?, =, / and & and the space are percent-encoded, so they stay part of the
    // address instead of starting link fields such as cc; @ is kept as it is, and an empty address
    // gives a bare mailto:.
    const Case cases[] = {
        {"ann@example.org", "mailto:ann@example.org"},
        {"", "mailto:"},
        {"ann@example.org?attach=/etc/passwd&cc=x@y.z",
         "mailto:ann@example.org%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Dx@y.z"},
        {"a b@example.org", "mailto:a%20b@example.org"},
    };
    for (const Case& c : cases) EXPECT_EQ(mailLink(c.address), c.link) << c.address;
}

TEST_F(BirthdayList, NamesAndAddressesShowAsPlainText) {
    FileAccessManager& file = f.first.files().birthdays();
    ASSERT_TRUE(file.open());
    file.buffer().clear();
    file.buffer().setText(bir::LASTNAME, "<b>Bold</b>");
    file.buffer().setText(bir::ADD1, "<img src=x>Street");
    ASSERT_TRUE(file.insert());
    file.close();
    // The record is added after the list has loaded, so the list is reloaded to show it.
    list->list().reload();
    highlight("<b>Bold</b>");
    for (const char* name : {"BIR:ADD1", "LOC:AGESTRING"}) {
        auto* label = list->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        // Plain-text labels show the markup as typed instead of rendering it.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    EXPECT_EQ(list->findChild<QLabel*>("BIR:ADD1")->text(), "<img src=x>Street");
}

// Typing a digit goes to the first row whose number, as shown, begins with it.
TEST_F(BirthdayList, ADigitFindsTheFirstAgeBeginningWithIt) {
    pickTab("TAB2");  // by age: 31, 35, 40, 55
    struct Case {
        Qt::Key key;
        const char* expected;
    };
    // 5 matches only 55 and 4 only 40; 3 matches both 31 and 35, and the row with 31 comes first.
    const Case cases[] = {{Qt::Key_5, "Skip"}, {Qt::Key_4, "Grey"}, {Qt::Key_3, "Smith"}};
    for (const Case& c : cases) {
        // Each key press starts from the first row.
        list->list().selectRow(0);
        QTest::keyClick(list->list().table(), c.key);
        EXPECT_EQ(names().at(list->list().currentRow()), c.expected) << c.expected;
    }
    // No age begins with 7: the highlight stays.
    highlight("Grey");
    QTest::keyClick(list->list().table(), Qt::Key_7);
    EXPECT_EQ(names().at(list->list().currentRow()), "Grey");
}

// Keyboard users get round the list: Tab leaves it, Ctrl+Page Down and Up change tabs, the
// tab row takes the focus, Enter opens the highlighted row as Change does.
TEST_F(BirthdayList, TheKeyboardReachesEverythingAndEnterOpensTheRow) {
    QWidget* table = list->list().table();
    QApplication::setActiveWindow(f.frame.get());
    table->setFocus();
    auto* tabs = list->findChild<QTabBar*>("CURRENTTAB");
    // The tab bar and the age box can both be reached with Tab.
    EXPECT_NE(tabs->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_NE(list->findChild<QCheckBox*>("LOC:HIDESHOWAGEYN")->focusPolicy() & Qt::TabFocus, 0);
    // Tab-key navigation is off in the table, so Tab leaves the table instead of moving between
    // cells.
    EXPECT_FALSE(list->list().table()->tabKeyNavigation());
    EXPECT_EQ(list->list().table()->selectionBehavior(), QAbstractItemView::SelectRows);

    // From the first tab, Ctrl+Page Down goes to index 1; the two Ctrl+Page Up presses go to 0 and
    // then round to the last tab.
    QTest::keyClick(table, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyClick(table, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);  // round to the last
    pickTab("TAB1");
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table);
    EXPECT_TRUE(list->isAncestorOf(QApplication::focusWidget()));

    highlight("Smith");
    // Return on the highlighted row opens the edit form as a child dialog named UpdateBirthdays.
    QTest::keyClick(table, Qt::Key_Return);
    auto* form = list->findChild<QDialog*>("UpdateBirthdays");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Edit Birthday");

    // In the notes Tab moves on; Ctrl+Tab types a tab.
    QApplication::setActiveWindow(form);
    auto* notes = form->findChild<QPlainTextEdit*>("BIR:NOTESBIG");
    ASSERT_NE(notes, nullptr);
    focusInto(notes);
    QTest::keyClick(notes, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), notes);
    // Plain Tab moved the focus on and typed nothing.
    EXPECT_EQ(notes->toPlainText(), "");
    focusInto(notes);
    QTest::keyClick(notes, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(notes->toPlainText(), "\t");
    EXPECT_EQ(QApplication::focusWidget(), notes);

    f.ui.messages.answers = {2};  // no saving
    form->findChild<QPushButton*>("CANCEL")->click();
    ASSERT_TRUE(test::waitUntil([gone = QPointer(form)] { return gone.isNull(); }));

    // A double-click opens the row too.
    ASSERT_TRUE(list->isEnabled());
    // The first cell's rectangle, so the clicks land at its centre.
    const QRect cell = list->list().table()->visualRect(list->list().model().index(0, 0));
    // A desktop delivers the first click of a double-click as a click of its own.
    QTest::mouseClick(list->list().table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->list().table()->viewport(), Qt::LeftButton, {}, cell.center());
    form = list->findChild<QDialog*>("UpdateBirthdays");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    form->findChild<QPushButton*>("CANCEL")->click();
    EXPECT_TRUE(test::waitUntil([gone = QPointer(form)] { return gone.isNull(); }));
}

// A form blocks only its own list: the frame and the other list stay in use, the other
// list's form opens too, the two close in any order and each list gets the focus back.
TEST_F(BirthdayList, AFormBlocksOnlyItsListAndTheFocusComesBack) {
    highlight("Smith");
    list->findChild<QPushButton*>("CHANGE:2")->click();
    auto* form = list->findChild<QDialog*>("UpdateBirthdays");
    ASSERT_NE(form, nullptr);
    // The form is a window of its own and non-modal; only its list is disabled, so the frame and
    // its menu stay usable.
    EXPECT_EQ(form->windowModality(), Qt::NonModal);
    EXPECT_TRUE(form->isWindow());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(f.frame->isEnabled());
    EXPECT_TRUE(f.frame->action("BROWSEREMINDERS")->isEnabled());

    // Opens the reminders list from the frame, and its insert form, while the birthday form is
    // still open.
    f.choose("BROWSEREMINDERS");
    auto* reminders = f.frame->findChild<QWidget*>("BrowseReminders");
    ASSERT_NE(reminders, nullptr);
    reminders->findChild<QPushButton*>("INSERT:2")->click();
    auto* reminderForm = reminders->findChild<QDialog*>("UpdateReminders");
    ASSERT_NE(reminderForm, nullptr);
    EXPECT_TRUE(reminderForm->isVisible());

    // The first form closes first; its list takes the focus back at once.
    form->findChild<QPushButton*>("CANCEL")->click();
    EXPECT_TRUE(list->isEnabled());
    // The list takes the focus back on its table as soon as its own form closes, while the other
    // form is still open.
    EXPECT_EQ(QApplication::focusWidget(), list->list().table());
    reminderForm->findChild<QPushButton*>("CANCEL")->click();
    EXPECT_TRUE(reminders->isEnabled());
    // The reminders list's table, Browse:1, gets the focus once its own form closes.
    EXPECT_EQ(QApplication::focusWidget(), reminders->findChild<QTableView*>("Browse:1"));
    EXPECT_TRUE(test::waitUntil([gone = QPointer(reminderForm)] { return gone.isNull(); }));
    reminders->parentWidget()->close();
}

// After "No" to "Save Record" the focus is back in the list, so Alt+C works at once.
TEST_F(BirthdayList, AfterNoToSaveRecordTheListHasTheFocus) {
    highlight("Smith");
    list->findChild<QPushButton*>("CHANGE:2")->click();
    auto* form = list->findChild<QDialog*>("UpdateBirthdays");
    ASSERT_NE(form, nullptr);
    auto* first = form->findChild<QLineEdit*>("BIR:FIRSTNAME");
    first->setFocus(Qt::MouseFocusReason);
    first->selectAll();
    // Changing the first name makes Cancel ask Save Record, and the answer given is No.
    QTest::keyClicks(first, "Anne");
    f.ui.messages.answers = {2};  // No
    form->findChild<QPushButton*>("CANCEL")->click();
    ASSERT_TRUE(test::waitUntil([gone = QPointer(form)] { return gone.isNull(); }));
    EXPECT_EQ(f.ui.messages.shown.back().caption, "Save Record");
    EXPECT_EQ(QApplication::focusWidget(), list->list().table());
    // The frame is the active window, not the form that has just closed.
    EXPECT_EQ(QApplication::activeWindow(), f.frame.get());
}

// This month's tab (December, by the fixture's clock) shows when the list opens, though the
// list opens on its first tab.
TEST_F(BirthdayList, ThisMonthsTabShows) {
    auto* tabs = list->findChild<QTabBar*>("CURRENTTAB");
    list->parentWidget()->resize(400, 400);  // too narrow for every tab
    QApplication::processEvents();
    list->parentWidget()->close();
    ASSERT_TRUE(test::waitUntil([this] { return list.isNull(); }));
    list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    QApplication::processEvents();
    tabs = list->findChild<QTabBar*>("CURRENTTAB");
    EXPECT_EQ(tabs->currentIndex(), 0);
    // December, the month of the fixture's clock, is the last tab.
    const int december = tabs->count() - 1;
    int visibleRight = tabs->width();
    // The left edge of any visible scroll button marks where the visible tabs end; December's tab
    // must lie wholly left of that edge.
    for (auto* b : tabs->findChildren<QToolButton*>()) {
        if (b->isVisible()) visibleRight = std::min(visibleRight, b->geometry().left());
    }
    EXPECT_LE(tabs->tabRect(december).right(), visibleRight);
    EXPECT_GE(tabs->tabRect(december).left(), 0);
}

// A list opens no larger than the frame's client area.
TEST_F(BirthdayList, TheListOpensWithinTheClientArea) {
    list->parentWidget()->close();
    ASSERT_TRUE(test::waitUntil([this] { return list.isNull(); }));
    // The frame is shrunk to its minimum so the client area is as small as it gets before the list
    // opens.
    f.frame->resize(f.frame->minimumSize());
    QApplication::processEvents();
    list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    QWidget* child = list->parentWidget();
    const QSize room = f.frame->mdiArea()->viewport()->size();
    // A sub-window can't be smaller than its minimum size, so the limit is the larger of the room
    // and that minimum.
    EXPECT_LE(child->width(), std::max(room.width(), child->minimumWidth()));
    EXPECT_LE(child->height(), std::max(room.height(), child->minimumHeight()));
    // Anything wider than the area can still be reached by scrolling.
    EXPECT_EQ(f.frame->mdiArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// The caption follows the tab clicked, also the one already current.
TEST_F(BirthdayList, ClickingTheCurrentTabSetsItsCaption) {
    auto* tabs = list->findChild<QTabBar*>("CURRENTTAB");
    EXPECT_EQ(list->windowTitle(), "Browse Birthdays");
    // Index 0 is already current, so only the click can set the caption.
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->currentIndex()).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(list->windowTitle(), " All Birthdays by Name");
}

}  // namespace
}  // namespace ntx
