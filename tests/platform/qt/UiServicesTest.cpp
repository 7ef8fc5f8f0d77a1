/*
 * Tests the Qt services: the message box, opening addresses, printer setup, date conversion and
 * the single-instance lock. Where a call waits for the user, a zero-delay timer set beforehand
 * finds the visible dialog and presses a button or rejects it. This works because show() and
 * showPrinterSetup() run their own event loop until they are answered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qt/services/QtMessageBox.h"
#include "platform/qt/services/QtServices.h"
#include "platform/qt/services/SingleInstance.h"

namespace ntx {
namespace {

TEST(QtMessageBox, ShowsCaptionLinesButtonsAndDefault) {
    // "|" splits both the text into lines and the buttons into captions. The last value, 3, names
    // the default button counted from 1, here &Cancel.
    MessageRequest r{"Save Record", "Do you want to save the changes to this record?|Second line",
                     MessageIcon::Question, "&Yes|&No|&Cancel", 3};
    auto box = QtMessageBox::build(r, nullptr);
    EXPECT_EQ(box->windowTitle(), "Save Record");
    EXPECT_EQ(box->text(), "Do you want to save the changes to this record?\nSecond line");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    ASSERT_EQ(box->buttons().size(), 3);
    QStringList captions;
    for (auto* b : box->buttons()) captions << b->text();
    EXPECT_EQ(captions, (QStringList{"&Yes", "&No", "&Cancel"}));
    EXPECT_EQ(box->defaultButton()->text(), "&Cancel");
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
}

// The answer is the number of the button pressed, counted from 1.
TEST(QtMessageBox, AnswersWithTheNumberOfTheButtonPressed) {
    QtMessageBox messages;
    for (int pressed : {1, 2}) {
        QTimer::singleShot(0, [pressed] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // Buttons are found by the object name "button" plus their number from 1,
                    // which is the same number that show() returns.
                    box->findChild<QPushButton*>(QStringLiteral("button%1").arg(pressed))->click();
                }
            }
        });
        EXPECT_EQ(messages.show(
                      {"Confirm Delete", "Are you sure?", MessageIcon::Question, "&Yes|&No", 2}),
                  pressed);
    }
}

TEST(QtShell, OnlyWebPagesAndMailLinksAreHandedOn) {
    QtShell shell;
    // None of these is a web page or a mail link, so open() refuses each of them.
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "sh -c ls"}) {
        EXPECT_FALSE(shell.open(address)) << address;
    }
}

// "Print Setup" chooses the printer, not only the page, and keeps one printer for the run.
TEST(QtPrinterSetup, ChoosesThePrinterAndKeepsOnePrinterForTheRun) {
    QtPrinterSetup setup;
    QPrinter* printer = setup.printer();
    ASSERT_NE(printer, nullptr);
    QString title;
    bool choosesPrinter = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        title = dialog->windowTitle();
        choosesPrinter = dialog->findChild<QComboBox*>() != nullptr;
        dialog->reject();
    });
    setup.showPrinterSetup();
    EXPECT_EQ(title, "Print Setup");
    EXPECT_TRUE(choosesPrinter);
    // Rejecting the dialog leaves the same QPrinter object in place, so later printing uses the
    // one printer.
    EXPECT_EQ(setup.printer(), printer);
}

TEST(QtServices, DatesConvertBothWaysAtTheLimits) {
    // The first and last dates and a leap day must all survive a round trip.
    for (Date d : {kFirstDate, composeDate(2, 29, 2000), kLastDate})
        EXPECT_EQ(fromQDate(toQDate(d)), d);
    // kNoDate becomes an invalid QDate, and an invalid QDate becomes kNoDate.
    EXPECT_FALSE(toQDate(kNoDate).isValid());
    EXPECT_EQ(fromQDate(QDate()), kNoDate);
    // composeDate takes month, day and year, in that order.
    EXPECT_EQ(toQDate(composeDate(10, 31, 1959)), QDate(1959, 10, 31));
}

TEST(SingleInstance, ASecondCopyFindsTheFirstAndAsksItToShowItsFrame) {
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("MyApp"), folder.path());
    ASSERT_EQ(first.acquire(), SingleInstance::Result::Obtained);
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(QStringLiteral("MyApp"), folder.path());
    // The second copy finds the lock held. Its request reaches the first copy as showRequested.
    EXPECT_EQ(second.acquire(), SingleInstance::Result::OtherCopyRuns);
    EXPECT_TRUE(second.askRunningCopyToShow());
    EXPECT_TRUE(shown.wait(2000));

    // Once the first copy has given the lock back, the next copy is the only one.
    first.release();
    SingleInstance third(QStringLiteral("MyApp"), folder.path());
    EXPECT_EQ(third.acquire(), SingleInstance::Result::Obtained);
    // After release, a request from the second copy must not arrive as another showRequested on
    // the first copy.
    EXPECT_FALSE(second.askRunningCopyToShow() && shown.wait(200) && shown.size() > 1);
}

TEST(SingleInstance, ALockThatCannotBeCreatedFails) {
    // The lock cannot be made in a folder that does not exist, so create() fails and acquire()
    // reports Failed.
    SingleInstance nowhere(QStringLiteral("MyApp"), QStringLiteral("/proc/no-such-folder"));
    EXPECT_FALSE(nowhere.create());
    EXPECT_EQ(nowhere.acquire(), SingleInstance::Result::Failed);
}

}  // namespace
}  // namespace ntx
