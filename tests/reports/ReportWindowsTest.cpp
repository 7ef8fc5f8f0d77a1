// A report run from the frame as a user meets it: the month dialog, the question, the progress
// window with its Cancel, the "No Records" notice and the preview with its pages, zoom, print
// and PDF; each on the scripted services.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <thread>

#include "data/PersonCalculations.h"
#include "platform/qt/ProgressWindow.h"
#include "reports/ReportProcedures.h"
#include "reports/StyledReports.h"
#include "reports/engine/ListPage.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRun.h"
#include "support/FrameFixture.h"
#include "support/PdfWords.h"
#include "support/Waiting.h"

namespace ntx::test {
namespace {

// Returns the first visible top-level widget of type W whose object name matches, or any name when
// the name is empty, and nullptr if none; a window that is hidden but not yet deleted counts as
// gone here.
template <typename W>
W* topLevel(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<W*>(w);
            found && found->isVisible() && (objectName.isEmpty() || w->objectName() == objectName))
            return found;
    }
    return nullptr;
}

// True while a preview window is there, shown or not yet deleted.
bool anyPreview() {
    // Unlike topLevel this ignores visibility, so it stays true until a closed preview has
    // actually been deleted; TearDown waits on it so that a preview still closing does not carry
    // over into the next test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ReportPreview*>(w) != nullptr) return true;
    return false;
}

QDialog* monthDialog() {
    // The dialog is found by the same name that the help button later asks for as its topic.
    return topLevel<QDialog>(QStringLiteral("Win_SelectMonth"));
}

// Each test starts with two people born in March and one in May, so a run for any other month
// selects nobody, which the June and July runs rely on.
class ReportWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        FileAccessManager& people = f.first.files().birthdays();
        ASSERT_TRUE(people.open());
        // The rows go in as one transaction, and the file is closed again afterwards so that the
        // report opens it for itself when it runs.
        ASSERT_TRUE(people.beginTransaction());
        const struct {
            const char* last;
            Date dob;
        } rows[] = {{"March", composeDate(3, 1, 1970)},
                    {"Marchtoo", composeDate(3, 9, 1971)},
                    {"May", composeDate(5, 1, 1980)}};
        for (const auto& row : rows) add(row.last, row.dob);
        ASSERT_TRUE(people.commitTransaction());
        people.close();
    }
    // Sets the month number, day and month name that the reports select and sort on, besides the
    // names and date; the caller must have the birthdays file open, and a failed ASSERT here
    // leaves only add, not the test.
    void add(const char* last, Date dob) {
        RecordBuffer& b = f.first.files().birthdays().buffer();
        b.clear();
        b.setText(bir::LASTNAME, last);
        b.setText(bir::FIRSTNAME, "Pat");
        b.setDate(bir::DOB, dob);
        b.setNumber(bir::MONTHTAG, monthOf(dob));
        b.setNumber(bir::DAYBORN, dayOf(dob));
        b.setText(bir::MONTHBORN, monthName(monthOf(dob)));
        ASSERT_TRUE(f.first.files().birthdays().insert());
    }
    // Previews are closed and then awaited until deleted, and the chosen month goes back to zero
    // so that no earlier choice is left in the shared state.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w) != nullptr) w->close();
        EXPECT_TRUE(waitUntil([] { return !anyPreview(); }));
        f.app.shared.rptMonth = 0;
    }
    FrameFixture f;
};

TEST_F(ReportWindows, MonthDialogOffersTodaysMonthFirstThenTheLastChosenAndCancelStillPrints) {
    f.openFrame();
    // The scripted answer 1 picks the first button, "&Yes", of the question that follows the month
    // dialog.
    f.ui.messages.answers = {1};  // "&Yes" to the question
    f.choose("RPTSBIRSELECTMONTH");
    ASSERT_TRUE(waitUntil([] { return monthDialog() != nullptr; }));
    QDialog* dialog = monthDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Report for a selected Month Only..."));
    auto* december = dialog->findChild<QRadioButton*>(QStringLiteral("GLO:RPTMONTH:RADIO12"));
    ASSERT_NE(december, nullptr);
    EXPECT_TRUE(december->isChecked());  // the fixed today is in December
    EXPECT_EQ(dialog->findChild<QRadioButton*>(QStringLiteral("GLO:RPTMONTH:RADIO1"))->text(),
              QStringLiteral(" January"));
    // A click on a radio button stores the month in the shared state at once, before OK is
    // pressed.
    dialog->findChild<QRadioButton*>(QStringLiteral("GLO:RPTMONTH:RADIO3"))->click();
    EXPECT_EQ(f.app.shared.rptMonth, 3);
    dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();

    // The report runs on its own thread, so the preview appears some time after OK, hence the
    // wait.
    ASSERT_TRUE(waitUntil([] { return topLevel<ReportPreview>({}) != nullptr; }));
    // The question is the only message, because March has two people and so there is no "No
    // Records" notice.
    ASSERT_EQ(f.ui.messages.shown.size(), 1U);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Please confirm...");
    EXPECT_EQ(f.ui.messages.shown[0].text, "Include 'Year Born' and 'Age' in report?");
    EXPECT_EQ(f.ui.messages.shown[0].buttons, "&Yes|&No");
    QPointer<ReportPreview> preview = topLevel<ReportPreview>({});
    EXPECT_TRUE(preview->isMaximized());
    preview->close();
    // The QPointer turns null once the closed preview is deleted, which ends this first run.
    ASSERT_TRUE(waitUntil([&preview] { return preview.isNull(); }));

    // The next run offers March; June and Cancel still run the report, for June.
    f.choose("RPTSBIRSELECTMONTH");
    ASSERT_TRUE(waitUntil([] { return monthDialog() != nullptr; }));
    dialog = monthDialog();
    EXPECT_TRUE(
        dialog->findChild<QRadioButton*>(QStringLiteral("GLO:RPTMONTH:RADIO3"))->isChecked());
    dialog->findChild<QRadioButton*>(QStringLiteral("GLO:RPTMONTH:RADIO6"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("CANCEL"))->click();
    // Message 1 is the question again; June has nobody, so its notice arrives as message 2.
    ASSERT_TRUE(waitUntil([&] { return f.ui.messages.shown.size() == 3; }));
    EXPECT_EQ(f.ui.messages.shown[2].caption, "No Records");
    EXPECT_EQ(f.ui.messages.shown[2].text, "There are no records available to process.");
    // Only one thread is left, so the report's own thread has ended without opening a preview.
    EXPECT_TRUE(waitUntil([&] { return f.threads.size() == 1; }));
    EXPECT_EQ(topLevel<ReportPreview>({}), nullptr);
}

TEST_F(ReportWindows, MonthDialogHelpOpensItsTopicAndStaysOpen) {
    f.openFrame();
    f.choose("REPORTSSELLMONTHDETAIL");
    ASSERT_TRUE(waitUntil([] { return monthDialog() != nullptr; }));
    QDialog* dialog = monthDialog();
    auto* help = dialog->findChild<QPushButton*>(QStringLiteral("HELP"));
    EXPECT_EQ(help->toolTip(), QStringLiteral("See Help Window"));
    help->click();
    // The help request names the dialog's own object name as its topic.
    EXPECT_EQ(f.ui.help.asked.back(), "topic:Win_SelectMonth");
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QPushButton*>(QStringLiteral("CANCEL"))->click();
    // Cancel in the month dialog still runs the report, and the wait covers that run ending its
    // thread.
    EXPECT_TRUE(waitUntil([&] { return f.threads.size() == 1; }));
}

TEST_F(ReportWindows, PreviewPagesZoomsPrintsAndSavesThePdf) {
    f.openFrame();
    // Answering "&No" leaves year born and age out of the report, which the missing "Age... as at"
    // line checks below.
    f.ui.messages.answers = {2};  // "&No"
    f.choose("RPTBYNAME");
    ASSERT_TRUE(waitUntil([] { return topLevel<ReportPreview>({}) != nullptr; }));
    ReportPreview* preview = topLevel<ReportPreview>({});
    // All three people fit on a single page.
    EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("PageCount"))->text(),
              QStringLiteral(" of 1 "));
    // People read the report's menu words, not its procedure name.
    const std::string title = "All Birthdays by Name (Notes excluded)";
    EXPECT_EQ(preview->windowTitle().toStdString(), "Print Preview - " + title);

    const int before = preview->zoom();
    preview->zoomIn();
    EXPECT_NE(preview->zoom(), before);
    // Each zoom change is written to the settings straight away.
    EXPECT_EQ(f.settings.fetchValue("ReportPreview", "Zoom"), std::to_string(preview->zoom()));

    // Print Setup chose no printer here: the user is told.
    preview->print();
    ASSERT_FALSE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.ui.messages.shown.back().text, "No printer is set up on this computer.");

    const std::string pdf = (f.folder.path() / "saved.pdf").string();
    // The scripted file dialog returns this path; the request itself suggests the report title
    // plus ".pdf" in the fixture folder.
    f.ui.files.answers = {pdf};
    preview->saveAsPdf();  // written in slices behind a progress window
    ASSERT_EQ(f.ui.files.requests.size(), 1U);
    EXPECT_EQ(f.ui.files.requests[0].folder, (f.folder.path() / (title + ".pdf")).string());
    // The preview stays disabled while the PDF slices are written, so being enabled again means
    // the file is complete.
    ASSERT_TRUE(waitUntil([&] { return preview->isEnabled(); }));
    const PdfWords words(QString::fromStdString(pdf));
    // The PDF's title is the menu wording, not the procedure name.
    EXPECT_EQ(words.title().toStdString(), title);
    EXPECT_FALSE(words.linesWith(QStringLiteral("All Birthdays")).empty());
    EXPECT_FALSE(words.linesWith(QStringLiteral("May, Pat")).empty());
    EXPECT_TRUE(words.linesWith(QStringLiteral("Age... as at")).empty());

    preview->close();
    EXPECT_TRUE(waitUntil([&] { return f.threads.size() == 1; }));
}

// Page Down and Page Up turn the page in the whole-page view, wherever the focus is in the
// preview; in a view that shows only part of the page they scroll through it first.
TEST_F(ReportWindows, PageKeysTurnThePageWhereNothingIsLeftToScroll) {
    ReportDesign design;
    design.detailTop = 10;
    design.detailHeight = 250;
    // A 200 mm band in a 250 mm detail area cannot share a page, so three bands make exactly three
    // pages.
    design.detail.at = {0, 0, 206, 200};  // one band a page
    design.detail.controls = {slotText(0, {20, 0, 100, 5})};
    auto layout = std::make_shared<ReportLayout>(design);
    for (const char* text : {"first", "second", "third"}) layout->addDetail({text});
    layout->finish();
    ASSERT_EQ(layout->pageCount(), 3);
    ReportPreview* preview =
        ReportPreview::open(f.app, layout, QStringLiteral("Pages"), nullptr, {});
    auto* area = preview->findChild<QScrollArea*>(QStringLiteral("PreviewArea"));
    auto* pageBox = preview->findChild<QSpinBox*>(QStringLiteral("Page"));
    QScrollBar* bar = area->verticalScrollBar();

    // In the whole-page view nothing scrolls (maximum 0), so every Page key turns the page.
    preview->setZoom(ReportPreview::kWholePage);
    ASSERT_EQ(bar->maximum(), 0);
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // page is zero-based while the spin box shows it one-based; a Page Down on the last page
        // keeps it there, and the spin box, the preview itself, the keypad flag and Ctrl all turn
        // pages alike.
        int page;
    } presses[] = {
        {area, Qt::Key_PageDown, Qt::NoModifier, 1},
        {area, Qt::Key_PageDown, Qt::NoModifier, 2},
        {area, Qt::Key_PageDown, Qt::NoModifier, 2},
        {area, Qt::Key_PageUp, Qt::NoModifier, 1},
        {pageBox, Qt::Key_PageUp, Qt::NoModifier, 0},
        {pageBox, Qt::Key_PageDown, Qt::NoModifier, 1},
        {preview, Qt::Key_PageDown, Qt::NoModifier, 2},
        {area, Qt::Key_PageUp, Qt::KeypadModifier, 1},
        {area, Qt::Key_PageUp, Qt::ControlModifier, 0},
    };
    for (const auto& p : presses) {
        QTest::keyClick(p.focus, p.key, p.modifiers);
        EXPECT_EQ(preview->currentPage(), p.page) << p.focus->objectName().toStdString();
        EXPECT_EQ(pageBox->value(), p.page + 1);
    }

    // Page width: the first Page Down scrolls down the page, the next at its end turns it,
    // and Page Up at the top of a page goes back to the end of the one before.
    preview->setZoom(ReportPreview::kFitWidth);
    // At page width the page is taller than the view, so there is room to scroll.
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_GT(bar->value(), 0);
    // The loop is capped at 100 presses so that a page that never turns ends the test instead of
    // hanging it.
    for (int i = 0; i < 100 && preview->currentPage() == 0; ++i)
        QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(area, Qt::Key_PageUp);
    EXPECT_EQ(preview->currentPage(), 0);
    // Going back from the top of page 1 lands at the bottom of page 0, with the bar at its
    // maximum.
    EXPECT_EQ(bar->value(), bar->maximum());
    preview->close();
}

// The integrity report switches the "No Records" notice off on its own logical thread only: a
// report on another thread that selects nothing at the same time still gives its notice.
TEST_F(ReportWindows, TheIntegrityReportSilencesOnlyItsOwnNotice) {
    // With July chosen both reports select nobody, so each reaches its empty case on its own
    // thread at the same time.
    f.app.shared.rptMonth = 7;  // nobody is born in July
    int ended = 0;
    for (const char* name :
         {"PrintDataIntegrityBirthdayRpt", "PrintBirthByNameSelectedMonthOnly"}) {
        ThreadContext& thread = f.threads.start();
        ReportRun* run =
            ReportRun::start(f.app, makeReport(name), {&thread, true, nullptr, {}, {}});
        QObject::connect(run, &ReportRun::ended, [&ended] { ++ended; });
    }
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    std::vector<std::string> captions;
    for (const MessageRequest& m : f.ui.messages.shown) captions.push_back(m.caption);
    // The integrity report gives only its own "Nothing to print...", while the month report still
    // asks its question and then gives "No Records".
    EXPECT_THAT(captions, ::testing::UnorderedElementsAre("Nothing to print...",
                                                          "Please confirm...", "No Records"));
    // Both report threads have ended, leaving one.
    EXPECT_EQ(f.threads.size(), 1U);
}

// Records the caption and the Cancel button of each progress window as it is shown.
class ProgressWatcher : public QObject {
  public:
    // Installed on the application it sees the events of every object; returning false lets each
    // event still reach its window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* window = qobject_cast<ProgressWindow*>(watched);
            window && event->type() == QEvent::Show) {
            captions << window->windowTitle();
            cancelTips << window->cancelButton()->toolTip();
            // Records whether the Cancel button carries an icon at all.
            cancelIcons << !window->cancelButton()->icon().isNull();
        }
        return false;
    }
    QStringList captions;
    QStringList cancelTips;
    QList<bool> cancelIcons;
};

TEST_F(ReportWindows, TheLabelsHaveTheirOwnProgressCaptionAndCancel) {
    ProgressWatcher watcher;
    qApp->installEventFilter(&watcher);
    std::optional<ReportRun::Outcome> outcome;
    ThreadContext& thread = f.threads.start();
    ReportRun* run =
        ReportRun::start(f.app, makeReport("Labels_Rpt"), {&thread, true, nullptr, {}, {}});
    QObject::connect(run, &ReportRun::ended,
                     [&](ReportRun::Outcome o, const QString&) { outcome = o; });
    ASSERT_TRUE(waitUntil([&] { return topLevel<ReportPreview>({}) != nullptr; }));
    // The watcher is a local, so it is removed before the test can end while it is still
    // installed.
    qApp->removeEventFilter(&watcher);
    // Exactly one progress window was shown during the labels run, with that caption.
    EXPECT_EQ(watcher.captions, QStringList{QStringLiteral("Report BirthdayFile")});
    EXPECT_EQ(watcher.cancelTips, QStringList{QStringLiteral("Cancel Report")});
    EXPECT_EQ(watcher.cancelIcons, QList<bool>{true});
    topLevel<ReportPreview>({})->close();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // Closing the preview is what ends the run, with the outcome Previewed.
    EXPECT_EQ(*outcome, ReportRun::Outcome::Previewed);
}

// The report of the list by name, slowed so that its reading takes many slices.
class SlowReport : public BirthdayListing {
  public:
    // Each row sleeps 2 ms and is counted, so with 303 rows the reading takes well over half a
    // second and Cancel lands in the middle of it.
    SlowReport() : BirthdayListing(birthdayListingStyle(kPrintBirthAllByName)) {}
    BandValues step(const ViewRow& row) override {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return BirthdayListing::step(row);
    }
    int steps = 0;
};

TEST_F(ReportWindows, CancelInTheProgressWindowEndsTheRunWithoutAPreview) {
    FileAccessManager& people = f.first.files().birthdays();
    ASSERT_TRUE(people.open());
    ASSERT_TRUE(people.beginTransaction());
    for (int i = 0; i < 300; ++i) add("Many", composeDate(1 + i % 12, 1 + i % 28, 1980));
    ASSERT_TRUE(people.commitTransaction());
    people.close();

    ThreadContext& thread = f.threads.start();
    auto report = std::make_unique<SlowReport>();
    SlowReport* slow = report.get();
    std::optional<ReportRun::Outcome> outcome;
    ReportRun* run = ReportRun::start(f.app, std::move(report), {&thread, true, nullptr, {}, {}});
    QObject::connect(run, &ReportRun::ended,
                     [&](ReportRun::Outcome o, const QString&) { outcome = o; });
    ProgressWindow* progress = nullptr;
    // Both conditions are needed: the window must be there and reading must have begun, so the
    // Cancel falls mid-reading.
    ASSERT_TRUE(waitUntil([&] {
        progress = topLevel<ProgressWindow>(QString());
        return progress != nullptr && slow->steps > 0;
    }));
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Progress..."));
    progress->findChild<QPushButton*>(QStringLiteral("PROGRESS:CANCEL"))->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, ReportRun::Outcome::Cancelled);
    // Fewer than all 303 steps shows the reading stopped early rather than finishing first.
    EXPECT_LT(slow->steps, 303);
    // The run ends its thread and its progress window after saying it was cancelled.
    EXPECT_TRUE(waitUntil(
        [&] { return topLevel<ProgressWindow>({}) == nullptr && f.threads.size() == 1; }));
    // A cancelled run never opens a preview.
    EXPECT_EQ(topLevel<ReportPreview>({}), nullptr);
    EXPECT_EQ(topLevel<ProgressWindow>({}), nullptr);
    EXPECT_EQ(f.threads.size(), 1U);
}

}  // namespace
}  // namespace ntx::test
