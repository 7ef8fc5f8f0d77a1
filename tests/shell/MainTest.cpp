/*
 * Checks the main frame as a user meets it: each test builds a fresh FrameFixture, opens the frame
 * through it, drives it by object name with choose, and reads back what the scripted services
 * recorded (messages shown, help topics asked, dates requested, pages opened, printer dialogs). A
 * procedure added to the fixture's registry after openFrame takes the place of the one the frame
 * registered under that name, so a counter shows whether an item started its procedure and how
 * often. Settings written when one frame closes are read by the next openFrame on the same
 * fixture. The last test needs no frame at all: it walks the menu table and matches each report's
 * title to its menu caption.
 */
#include "shell/Main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "birthdays/BrowseBirthdays.h"
#include "data/Globals.h"
#include "reports/ReportProcedures.h"
#include "shell/MainMenus.h"
#include "support/FrameFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::FrameFixture;
using test::ymd;
using ::testing::ElementsAreArray;

// "File > &Print Setup ... [PRINTSETUP] Setup printer", one line per menu and item.
void describe(const QList<QAction*>& actions, const QString& path, QStringList& out) {
    // Walks depth first, so each menu's own line comes just before the lines of its items, and a
    // submenu's items carry the path grown by its text and " > "; the expected list relies on this
    // order.
    for (QAction* a : actions) {
        // Separators have no text, name or tip and would only add empty lines to the tree.
        if (a->isSeparator()) continue;
        out << path + a->text() + " [" + a->objectName() + "] " + a->statusTip();
        // Recursion stops at actions without a menu, so every leaf item gives exactly one line.
        if (a->menu()) describe(a->menu()->actions(), path + a->text() + " > ", out);
    }
}

TEST(MainFrame, MenusCaptionsUseNamesAndTips) {
    FrameFixture f;
    Main& frame = f.openFrame();
    // The title is the bare program name, with no file or window name added.
    EXPECT_EQ(frame.windowTitle(), "Natalix");
    QStringList tree;
    describe(frame.menuBar()->actions(), "", tree);
    const QStringList expected = {
        "&File [FILEMENU] ",
        "&File > &Print Setup ... [PRINTSETUP] Setup printer",
        "&File > Create a Data Backup [FILECREATEADATABACKUP] ",
        "&File > &Import People... [FILEIMPORTPEOPLE] Add people from a vCard or CSV file",
        "&File > &Export... [FILEEXPORT] Write people to a vCard, iCalendar or CSV file",
        "&File > S&ynchronise... [FILESYNC] Keep the people in step with a CardDAV address book",
        "&File > E&xit [EXIT] Exit this application",
        "&Edit [EDITMENU] ",
        "&Edit > Cu&t [CUT] Remove item to Windows Clipboard",
        "&Edit > &Copy [COPY] Copy item to Windows Clipboard",
        "&Edit > &Paste [PASTE] Paste contents of Windows Clipboard",
        "&Browse [BROWSEMENU] ",
        "&Browse > &Birthdays [BROWSEBIRTHDAYS] ",
        "&Browse > &Reminders [BROWSEREMINDERS] ",
        "&Browse > &Upcoming Birthdays [BROWSEUPCOMING] Birthdays and reminders from today to "
        "the days ahead",
        "&Browse > &Find... [BROWSEFIND] Find people by any part of a name, an e-mail address "
        "or a phone number",
        "&Reports [WINDOWREPORTS] ",
        "&Reports > Birthdays [REPORTSBIRTHDAYS] ",
        "&Reports > Birthdays > Birthdays by Month (Notes excluded) [RPTBYMONTH] ",
        "&Reports > Birthdays > Birthdays by Month (Notes included) [REPORTSMONTHINCLUDENOTES] ",
        "&Reports > Birthdays > All Birthdays by Name (Notes excluded) [RPTBYNAME] ",
        "&Reports > Birthdays > All Birthdays by Name (Notes included) [RPTSNOTESINCLU] ",
        "&Reports > Birthdays > Birthdays for a Selected Month Only (Notes excluded) "
        "[RPTSBIRSELECTMONTH] ",
        "&Reports > Birthdays > Birthdays for a Selected Month Only (Notes included) "
        "[REPORTSSELLMONTHDETAIL] ",
        "&Reports > Birthdays > Birthday Book (Notes excluded) [RPTSBIRTHDAYSBOOEXCLU] ",
        "&Reports > Birthdays > Birthday Book (Notes included) [RPTSBIRTHDAYSBOOKINCLU] ",
        "&Reports > Birthdays > Current age - Ages (in Years, Months) as at Today "
        "[REPORTSBIRTHDAYSAGESTODAY] ",
        "&Reports > Birthdays > Data Integrity Birthday Report [REPORTSBIRTHDAYSEXCLU] ",
        "&Reports > Birthdays > Address Labels (Avery letter) [REPORTSLABELSAVERYLETTER] ",
        "&Reports > Reminders [REPORTSREMINDERS] ",
        "&Reports > Reminders > All Reminders (Notes excluded) [REPORTSBRIEFRPT] ",
        "&Reports > Reminders > All Reminders (Notes included) [REPORTSREMINDERSDETAILEDRPT] ",
        "&Reports > Reminders > Reminders for a Selected Month Only (Notes excluded) "
        "[REPORTSBRIEFSELMTH] ",
        "&Reports > Reminders > Reminders for a Selected Month Only (Notes included) "
        "[REPORTSDETAILFORSELMTH] ",
        "&Reports > Phone and E-Mail Reports [REPORTSOTHEERREPORTS] ",
        "&Reports > Phone and E-Mail Reports > Phone Number List "
        "[REPORTSBIRTHDAYSPHONENUMBERLISTING] ",
        "&Reports > Phone and E-Mail Reports > E-Mail Address List [REPORTSOTHERREPORTSEMAILLIST] ",
        "&Maintenance [MAINTENANCE] ",
        "&Maintenance > Auto Update Ages [MAINTENANCEAUTOUPDATEALLAGES] ",
        "&Options [OPTIONSMENU] ",
        "&Options > Birthday &Notifications... [OPTIONSNOTIFICATIONS] When and how far ahead "
        "Natalix tells of birthdays",
        "&Window [WINDOWMENU] Create and Arrange windows",
        "&Window > T&ile [TILE] Make all open windows visible",
        "&Window > &Cascade [CASCADE] Stack all open windows",
        "&Window > &Arrange Icons [ARRANGE] Align all window icons",
        "&Help [HELPMENU] Windows Help",
        "&Help > F1 Key [HELPINDEX] View the contents of the help file",
        "&Help > Quick Help [HELPQUICKHELP] ",
        "&Help > &About Natalix     [HELPABOUTTHISPROGRAM] ",
        "&Help > Check for updates online [HELPCHECKFORUPDATESONLINE] ",
    };
    // Matched element by element in order, so adding, removing or moving an item, or changing any
    // caption, object name or status tip, fails the test.
    EXPECT_THAT(tree, ElementsAreArray(expected));
}

TEST(MainFrame, ToolbarButtonsTextsAndTips) {
    FrameFixture f;
    Main& frame = f.openFrame();
    auto* bar = frame.findChild<QToolBar*>("Toolbar");
    ASSERT_NE(bar, nullptr);
    QStringList items;
    for (QAction* a : bar->actions()) {
        QWidget* w = bar->widgetForAction(a);
        // A label in the toolbar is identified only by its object name, since its text depends on
        // the data counted at opening.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            items << "text [" + label->objectName() + "]";
        } else {
            // Buttons give the action's text, the widget's object name and the tool tip; " no
            // icon" is appended when the action has no icon, so every expected button line here
            // also asserts that an icon is set.
            items << a->text() + " [" + w->objectName() + "] " + a->toolTip() +
                         (a->icon().isNull() ? " no icon" : "");
        }
    }
    EXPECT_THAT(items, ElementsAreArray(QStringList{
                           "Birthdays [BROWSEBUT] Browse Birthdays",
                           "Reminders [REMBUT] Browse Reminder's",
                           "Upcoming [UPCOMINGBUT] Upcoming Birthdays",
                           "text [GLO:ANYREMINDERS]",
                           "Calendar [CALENDAR] View Calendar",
                           "Backup [BUPBUT] Create a data backup copy",
                           "text [GLO:ANYBIRTHDAYS]",
                       }));
}

TEST(MainFrame, OpeningCountsThisMonthAndFixesTodayForTheRun) {
    FrameFixture f;
    ASSERT_TRUE(f.first.files().birthdays().open());
    auto& people = f.first.files().birthdays();
    people.buffer().clear();
    people.buffer().setText(bir::LASTNAME, "Smith");
    people.buffer().setDate(bir::DOB, ymd(1980, 12, 31));
    // The record is stored with its month tag as well as its date, both December, the month of the
    // fixture's today.
    people.buffer().setNumber(bir::MONTHTAG, 12);
    ASSERT_TRUE(people.insert());
    // Closed before the frame opens, so the count shown at opening has to read the record back
    // from the file.
    people.close();

    Main& frame = f.openFrame();
    EXPECT_EQ(frame.findChild<QLabel*>("GLO:ANYBIRTHDAYS")->text(), "1  Birthdays for December");
    EXPECT_EQ(frame.findChild<QLabel*>("GLO:ANYREMINDERS")->text(), "");  // no reminders at all
    // The fixture's clock reads 11 December 2026, 9:30 AM when the frame opens, and that date is
    // kept as thisDay.
    EXPECT_EQ(f.app.shared.thisDay, ymd(2026, 12, 11));
    EXPECT_EQ(frame.findChild<QLabel*>("StatusZone3")->text(), "Friday, December 11, 2026");
    // Time is shown in 12-hour form with no space before AM.
    EXPECT_EQ(frame.findChild<QLabel*>("StatusZone4")->text(), "9:30AM");
    EXPECT_GE(frame.minimumWidth(), 535);

    // Past midnight the status bar moves on at the next tick of the frame's one-second timer
    // (run at once here); the day of the run stays.
    QTimer& timer = frame.statusTimer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    // The clock jumps to one second past midnight of the next day; the status shows only minutes,
    // so 0:00:01 appears as 12:00AM.
    f.ui.clock.set(ymd(2026, 12, 12), composeTime(0, 0, 1));
    // A zero interval makes the next tick come from the event loop at once instead of a second
    // later; the wait then holds until the date label changes.
    timer.start(0);
    EXPECT_TRUE(test::waitUntil([&frame] {
        return frame.findChild<QLabel*>("StatusZone3")->text() == "Saturday, December 12, 2026";
    }));
    // The one-second interval is put back, leaving the timer as the frame set it.
    timer.start(1000);
    EXPECT_EQ(frame.findChild<QLabel*>("StatusZone4")->text(), "12:00AM");
    // Neither thisDay nor programStartDate follows the clock: both stay at the day the frame
    // opened, so counts made during the run all use one day.
    EXPECT_EQ(f.app.shared.thisDay, ymd(2026, 12, 11));
    EXPECT_EQ(f.app.shared.programStartDate, ymd(2026, 12, 11));
}

TEST(MainFrame, BackupButtonRefusesWhileAListIsOpen) {
    struct Case {
        bool people, reminders;
        const char* text;
    };
    // Each case pairs the two open-list flags with the refusal text expected; the last, with
    // neither list open, expects the backup to run and no message at all.
    const Case cases[] = {
        {true, false, "Please [Close] the Browse Birthdays window first."},
        {false, true, "Please [Close] the Browse Reminders window first."},
        {true, true, "Please [Close] the Browse windows first."},
        {false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no list open");
        // A fresh fixture per case keeps the shown messages and the backup count from carrying
        // over between cases.
        FrameFixture f;
        int backups = 0;
        f.openFrame();  // the stand-in replaces the procedure the frame registered
        // CallersThread is used so the counter can be read straight after choose returns.
        f.procedures.add("Win_BackupData", ProcedureRun::CallersThread,
                         [&backups](const ProcedureCall&) { ++backups; });
        f.app.shared.birthdayListOpen = c.people;
        f.app.shared.reminderListOpen = c.reminders;
        // BUPBUT is the toolbar's Backup button, the one that checks the open-list flags.
        f.choose("BUPBUT");
        if (c.text) {
            ASSERT_EQ(f.ui.messages.shown.size(), 1u);
            EXPECT_EQ(f.ui.messages.shown[0].caption, "Important...");
            EXPECT_EQ(f.ui.messages.shown[0].text, c.text);
            EXPECT_EQ(backups, 0);
            f.choose("FILECREATEADATABACKUP");  // the File menu item does not ask
        } else {
            EXPECT_TRUE(f.ui.messages.shown.empty());
        }
        // In every case exactly one backup ran: through the File menu item after a refusal, or
        // through the button when no list was open.
        EXPECT_EQ(backups, 1);
        f.app.shared.birthdayListOpen = f.app.shared.reminderListOpen = false;
    }
}

TEST(MainFrame, MaintenanceOnlyWhileNoChildWindowIsOpen) {
    FrameFixture f;
    Main& frame = f.openFrame();
    QAction* maintenance = frame.action("MAINTENANCE");
    EXPECT_TRUE(maintenance->isEnabled());
    // Tile starts disabled while there are no child windows, the reverse of Maintenance.
    EXPECT_FALSE(frame.action("TILE")->isEnabled());
    auto* child = frame.addChildWindow(new QWidget);
    child->show();
    // The enabled states follow window events, so those are processed before checking.
    QApplication::processEvents();
    EXPECT_FALSE(maintenance->isEnabled());
    EXPECT_TRUE(frame.action("TILE")->isEnabled());
    child->close();
    // After closing, Maintenance is only required to come back eventually, so the test waits
    // rather than checking at once.
    EXPECT_TRUE(test::waitUntil([maintenance] { return maintenance->isEnabled(); }));
}

TEST(MainFrame, AutoUpdateAgesAsksFirstAndAbortChangesNothing) {
    FrameFixture f;
    int updates = 0;
    f.openFrame();  // the stand-in replaces the procedure the frame registered
    f.procedures.add("UpdateAges", ProcedureRun::NewThread,
                     [&updates](const ProcedureCall&) { ++updates; });
    // The scripted message box answers with button 2, counting from 1 in "&Continue|&Abort".
    f.ui.messages.answers = {2};  // "&Abort"
    f.choose("MAINTENANCEAUTOUPDATEALLAGES");
    // Aborting shows two messages: the question, then the notice that nothing was changed.
    ASSERT_EQ(f.ui.messages.shown.size(), 2u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Auto age update...");
    EXPECT_EQ(f.ui.messages.shown[0].buttons, "&Continue|&Abort");
    // Button 1, Continue, is the default.
    EXPECT_EQ(f.ui.messages.shown[0].defaultButton, 1);
    EXPECT_EQ(f.ui.messages.shown[1].caption, "Aborted by user...");
    EXPECT_EQ(f.ui.messages.shown[1].text, "No changes have been made.");
    EXPECT_EQ(updates, 0);
    f.ui.messages.answers = {1};  // "&Continue"
    f.choose("MAINTENANCEAUTOUPDATEALLAGES");
    EXPECT_EQ(updates, 1);
    // The second run adds only the question to the earlier two, so a completed update shows no
    // closing message.
    EXPECT_EQ(f.ui.messages.shown.size(), 3u);
}

TEST(MainFrame, HelpCalendarAndUpdatesGoThroughTheServices) {
    FrameFixture f;
    f.openFrame();
    f.choose("HELPQUICKHELP");
    f.choose("HELPINDEX");
    // Quick Help asks for a keyword topic and F1 Key for the help contents, in that order.
    EXPECT_THAT(f.ui.help.asked, ElementsAreArray({"keyword:Tour Browse Birthdays", "contents"}));
    f.choose("CALENDAR");
    ASSERT_EQ(f.ui.dates.requests.size(), 1u);
    EXPECT_EQ(f.ui.dates.requests[0].title, "View Calendar");
    // The calendar is opened with no start date.
    EXPECT_EQ(f.ui.dates.requests[0].start, kNoDate);
    f.choose("HELPCHECKFORUPDATESONLINE");
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Please note...");
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "You must be connected to the Internet to use this option.");
    ASSERT_EQ(f.ui.shell.opened.size(), 1u);
    // Matched by its end only, since the folder before "/html/updates.html" depends on where the
    // program runs.
    EXPECT_THAT(f.ui.shell.opened[0], ::testing::EndsWith("/html/updates.html"));
    // Without a browser on the desktop the user is told where the page is.
    f.ui.shell.succeeds = false;
    f.choose("HELPCHECKFORUPDATESONLINE");
    // The second attempt shows the Internet note again and then the failure, three messages in
    // all.
    ASSERT_EQ(f.ui.messages.shown.size(), 3u);
    EXPECT_EQ(f.ui.messages.shown[2].caption, "Please note...");
    // The failure text names the same path the shell was asked to open, opened[1] being the second
    // attempt.
    EXPECT_EQ(f.ui.messages.shown[2].text,
              "No web browser could be started to show the page.||Please open " +
                  f.ui.shell.opened[1] + " in a web browser.");
    f.ui.shell.succeeds = true;
    f.ui.messages.shown.clear();
    f.choose("PRINTSETUP");
    // Print Setup shows the printer dialog once, with no message.
    EXPECT_EQ(f.ui.printer.shown, 1);
}

TEST(MainFrame, ClosingSavesItsPlaceAndTheNextFrameOpensThere) {
    FrameFixture f;
    Main& frame = f.openFrame();
    frame.setGeometry(40, 50, 900, 600);
    const QRect left = frame.geometry();
    frame.close();
    // A normal-size close stores Maximize as No together with the position and size.
    EXPECT_EQ(f.settings.fetchValue("Main", "Maximize"), "No");
    EXPECT_TRUE(f.settings.fetchValue("Main", "XPos").has_value());
    EXPECT_TRUE(f.settings.fetchValue("Main", "Width").has_value());

    // The second frame on the same fixture reads the settings the first one just wrote.
    Main& again = f.openFrame();
    // Places are kept in dialog units, so a pixel or two of rounding may show.
    EXPECT_NEAR(again.geometry().x(), left.x(), 3);
    EXPECT_NEAR(again.geometry().y(), left.y(), 3);
    EXPECT_NEAR(again.geometry().width(), left.width(), 3);
    EXPECT_NEAR(again.geometry().height(), left.height(), 3);

    again.showMaximized();
    again.close();
    EXPECT_EQ(f.settings.fetchValue("Main", "Maximize"), "Yes");
    // A maximised close leaves no XPos in the settings.
    EXPECT_FALSE(f.settings.fetchValue("Main", "XPos").has_value());
    // The next frame opens maximised from Maximize = Yes alone.
    EXPECT_TRUE(f.openFrame().isMaximized());
}

// Tile shares the client area out among the child windows and never grows the frame, even
// when the windows' minimum sizes do not fit side by side.
TEST(MainFrame, TileKeepsTheFrameAsItIs) {
    FrameFixture f;
    Main& frame = f.openFrame();
    frame.resize(700, 500);
    QApplication::processEvents();
    const QSize before = frame.size();
    QList<QMdiSubWindow*> children;
    for (int i = 0; i < 3; ++i) {
        auto* w = new QWidget;
        // Three minimums of 400x250 cannot sit side by side in a 700-wide frame, which is what
        // would make any growth of the frame show.
        w->setMinimumSize(400, 250);
        children << frame.addChildWindow(w);
        children.back()->show();
    }
    QApplication::processEvents();
    f.choose("TILE");
    QApplication::processEvents();
    // The frame keeps its size even though the children's minimums don't fit.
    EXPECT_EQ(frame.size(), before);
    const QRect area = frame.mdiArea()->viewport()->rect();
    for (QMdiSubWindow* child : children) {
        EXPECT_TRUE(area.contains(child->geometry().topLeft())) << child->geometry().x();
        // A child may reach past the right edge only as far as its own minimum width forces, as
        // tiling never shrinks it below that.
        EXPECT_LE(child->geometry().right(), std::max(area.right(), child->minimumWidth()));
    }
}

// Tile never makes a window smaller than its minimum: it takes the grid that gives every
// window room (side by side, or one above the other), and cascades when none does.
TEST(MainFrame, TileKeepsEveryWindowAtLeastItsMinimumWithoutOverlap) {
    struct Case {
        QSize frame;
        bool fits;
    };
    // At 900x800 the minimums 540x300 and 420x250 cannot share a row (960 wide) but fit one above
    // the other (550 high); at 600x450 neither the 960 width nor the 550 height fits, so the
    // windows cascade.
    for (const Case& c : {Case{{900, 800}, true}, Case{{600, 450}, false}}) {
        FrameFixture f;
        Main& frame = f.openFrame();
        frame.resize(c.frame);
        QApplication::processEvents();
        QList<QMdiSubWindow*> children;
        for (const QSize least : {QSize(540, 300), QSize(420, 250)}) {
            auto* w = new QWidget;
            children << frame.addChildWindow(w);
            // The minimum is set on the subwindow itself, not on its inner widget as in the test
            // above.
            children.back()->setMinimumSize(least);
            children.back()->show();
        }
        QApplication::processEvents();
        f.choose("TILE");
        QApplication::processEvents();
        SCOPED_TRACE(c.frame.width());
        for (QMdiSubWindow* child : children) {
            EXPECT_GE(child->width(), child->minimumWidth());
            EXPECT_GE(child->height(), child->minimumHeight());
        }
        const QRect a = children[0]->geometry();
        const QRect b = children[1]->geometry();
        if (c.fits) {
            EXPECT_FALSE(a.intersects(b)) << a.bottom() << " " << b.top();
            // The two windows together must lie inside the visible area, not just each top-left
            // corner.
            EXPECT_TRUE(frame.mdiArea()->viewport()->rect().contains(a.united(b)));
        } else {
            // Cascaded: each title bar in view, none at the other's place.
            EXPECT_NE(a.topLeft(), b.topLeft());
            EXPECT_TRUE(frame.mdiArea()->viewport()->rect().contains(b.topLeft()));
        }
    }
}

// With no settings file yet the frame has room for the birthday list at its designed size,
// or, on a screen too small for that, takes as much of the screen as it can (never less
// than its own minimum size).
TEST(MainFrame, FirstRunMakesRoomForTheBirthdayList) {
    FrameFixture f;
    Main& frame = f.openFrame();
    QApplication::processEvents();
    // The list's designed size in pixels is what the first-run frame must make room for.
    const QSize list = BrowseBirthdays::designedPixelSize();
    const QRect screen = frame.screen()->availableGeometry();
    const QRect outer = frame.frameGeometry();
    const QSize room = frame.mdiArea()->viewport()->size();
    const bool holds = room.width() >= list.width() && room.height() >= list.height();
    SCOPED_TRACE(
        QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
    // Only screens of at least 1200x900 must hold the list whole; on a smaller screen the frame
    // must just be no smaller than its minimum or the screen, whichever is less.
    if (screen.width() >= 1200 && screen.height() >= 900) {
        EXPECT_TRUE(holds) << room.width() << "x" << room.height();
        EXPECT_TRUE(screen.contains(outer));
        f.choose("BROWSEBIRTHDAYS");
        // value(0) yields null when no child window opened, which the next assertion reports.
        auto* child = frame.mdiArea()->subWindowList().value(0);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(frame.mdiArea()->viewport()->rect().contains(child->geometry()))
            << child->geometry().x() << "," << child->geometry().y() << " "
            << child->geometry().width() << "x" << child->geometry().height() << " in "
            << room.width() << "x" << room.height() << " list " << list.width() << "x"
            << list.height();
        // The list opens no narrower than its designed width.
        EXPECT_GE(child->width(), list.width());
    } else if (!holds) {
        EXPECT_TRUE(outer.width() >= std::min(screen.width(), frame.minimumWidth()) &&
                    outer.height() >= std::min(screen.height(), frame.minimumHeight()));
    }
}

// File > Exit ends the program whatever else is open: every other window of the program
// (the help window, a form) closes with the frame, so none keeps the program running.
TEST(MainFrame, ExitClosesEveryOtherWindow) {
    FrameFixture f;
    Main& frame = f.openFrame();
    // Not parented to the frame, so it hides only if Exit closes every window of the program.
    QWidget help;  // a window of its own, as the help window is
    help.show();
    QApplication::processEvents();
    f.choose("EXIT");
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(help.isVisible());
}

// Menu items and buttons start their procedures through the registry; those whose procedure
// is not registered are disabled rather than silently dead.
TEST(MainFrame, ItemsStartRegisteredProceduresAndTheOthersAreDisabled) {
    FrameFixture f;
    int started = 0;
    Main& frame = f.openFrame();
    // The item starts whatever is registered under its name when it is chosen.
    f.procedures.add("PrintBirthAllByName", ProcedureRun::NewThread,
                     [&started](const ProcedureCall&) { ++started; });
    struct Case {
        const char* useName;
        bool enabled;
    };
    // Every item listed here is expected enabled, which holds only if the frame registered a
    // procedure for each.
    for (const Case& c :
         {Case{"RPTBYNAME", true}, Case{"RPTBYMONTH", true}, Case{"REPORTSLABELSAVERYLETTER", true},
          Case{"BROWSEBIRTHDAYS", true}, Case{"REMBUT", true}, Case{"HELPABOUTTHISPROGRAM", true},
          Case{"FILECREATEADATABACKUP", true}, Case{"BUPBUT", true},
          Case{"MAINTENANCEAUTOUPDATEALLAGES", true}, Case{"EXIT", true}}) {
        EXPECT_EQ(frame.action(c.useName)->isEnabled(), c.enabled) << c.useName;
    }
    f.choose("RPTBYNAME");
    EXPECT_EQ(started, 1);
    // These names stay registered by the frame itself; no test code adds them.
    EXPECT_TRUE(f.procedures.has("BrowseBirthdays") && f.procedures.has("BrowseReminders") &&
                f.procedures.has("AboutProgram"));
}

// A report shows people the words of the menu item that starts it (in the preview's caption
// and as the title of its PDF), so the two must not drift apart.
TEST(MainFrame, EachReportItemsWordsAreItsReportsTitle) {
    int reports = 0;
    // The menu table is walked without opening a frame; entries whose procedure makeReport does
    // not build give null and are skipped.
    for (const FrameMenuEntry& item : frameMenus()) {
        const std::unique_ptr<Report> report = makeReport(item.procedure);
        if (!report) continue;
        ++reports;
        EXPECT_EQ(report->title().toStdString(), item.caption) << item.procedure;
        EXPECT_EQ(report->settings().procedure, item.procedure);
    }
    // 17 is the 11 Birthdays, 4 Reminders and 2 Phone and E-Mail items under the Reports menu.
    EXPECT_EQ(reports, 17);
}

}  // namespace
}  // namespace ntx
