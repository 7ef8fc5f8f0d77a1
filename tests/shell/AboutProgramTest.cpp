/*
 * Tests drive the about window through a frame fixture. AboutProgram::start opens the window on a
 * thread of its own beside the frame. Each test presses buttons by object name and checks what the
 * fixture's shell, message and settings objects recorded. The licence viewer runs its own modal
 * loop, so its checks are scheduled with test::whenReady before the click that blocks. The last
 * test checks FocusColouring directly on two line edits, without a frame.
 */
#include "shell/AboutProgram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "platform/qt/FocusColouring.h"
#include "shell/Maker.h"
#include "support/FrameFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::FrameFixture;

TEST(AboutProgram, ShowsNameVersionAndLinkAndClosesWithClose) {
    FrameFixture f;
    Main& frame = f.openFrame();
    const auto threadsBefore = f.threads.size();
    QPointer<AboutProgram> about = AboutProgram::start(f.app, &frame);
    EXPECT_EQ(about->windowTitle(), "About...");
    EXPECT_EQ(f.threads.size(), threadsBefore + 1);  // a thread of its own
    EXPECT_EQ(about->findChild<QLabel*>("STRING7")->text(), "Version 1.08");
    EXPECT_EQ(about->findChild<QLabel*>("STRING11:2")->text(), "Natalix");
    EXPECT_EQ(about->findChild<QLabel*>("STRING11:3")->text(), "Natalix");
    about->findChild<QPushButton*>("INTERNETLINK")->click();
    ASSERT_EQ(f.ui.shell.opened.size(), 1u);
    EXPECT_EQ(f.ui.shell.opened[0], kMakerWebSite);
    EXPECT_TRUE(f.ui.messages.shown.empty());
    // With the shell set to fail, the same click takes the failure path: nothing opens, and
    // exactly one message names the web site to open by hand.
    f.ui.shell.succeeds = false;
    about->findChild<QPushButton*>("INTERNETLINK")->click();
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "No web browser could be started to show the page.||Please open " +
                  std::string(kMakerWebSite) + " in a web browser.");
    about->findChild<QPushButton*>("CLOSE")->click();
    // Closing finishes later, so the test waits until the QPointer is null; only after that are
    // the thread count and the saved settings checked.
    EXPECT_TRUE(test::waitUntil([&about] { return about.isNull(); }));
    EXPECT_EQ(f.threads.size(), threadsBefore);
    EXPECT_TRUE(f.settings.fetchValue("AboutProgram", "Maximize").has_value());
    EXPECT_FALSE(f.settings.fetchValue("AboutProgram", "Width").has_value());  // not resizable
}

// The licence viewer while it is shown (in its own modal loop), or nothing.
QDialog* shownLicence() {
    // Only a visible top-level widget named ViewLicence counts, so a hidden leftover viewer yields
    // nullptr.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "ViewLicence" && w->isVisible()) return qobject_cast<QDialog*>(w);
    }
    return nullptr;
}

TEST(AboutProgram, TheLicenceTextOrAMessageWhenItIsMissing) {
    FrameFixture f;
    Main& frame = f.openFrame();
    QPointer<AboutProgram> about = AboutProgram::start(f.app, &frame);
    // With no viewlic.txt in the data folder yet, the licence button shows one message naming the
    // file instead of a viewer.
    about->findChild<QPushButton*>("BUTTON2")->click();
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_NE(f.ui.messages.shown[0].text.find("viewlic.txt"), std::string::npos);

    std::ofstream(f.folder / "viewlic.txt") << "You may use this program freely.\n";
    QString shownText;
    // The callback must be registered before the click, because the click does not return until
    // the viewer's modal loop ends; rejecting the viewer inside the callback is what lets it
    // return.
    test::whenReady([] { return shownLicence() != nullptr; },
                    [&shownText] {
                        QDialog* viewer = shownLicence();
                        shownText = viewer->findChild<QPlainTextEdit*>()->toPlainText();
                        EXPECT_TRUE(viewer->findChild<QPlainTextEdit*>()->isReadOnly());
                        viewer->reject();
                    });
    about->findChild<QPushButton*>("BUTTON2")->click();
    EXPECT_EQ(shownText, "You may use this program freely.\n");
    // The window may already have been destroyed, so it is closed only while the QPointer still
    // holds it.
    if (about) about->close();
}

TEST(AboutProgram, ATickThatCameDueWhileTheLicenceWasOpenIsHandledWhenItReturns) {
    FrameFixture f;
    Main& frame = f.openFrame();
    std::ofstream(f.folder / "viewlic.txt") << "Licence.\n";
    QPointer<AboutProgram> about = AboutProgram::start(f.app, &frame);
    auto* timer = about->findChild<QTimer*>("TIMER");
    ASSERT_NE(timer, nullptr);
    // A 100 ms interval makes a tick come due while the viewer's modal loop is still running.
    timer->start(100);
    // The viewer stays open until the tick has come.
    QSignalSpy ticks(timer, &QTimer::timeout);
    // The viewer is rejected only once it is shown and the spy has seen a tick, so the tick is
    // sure to fall inside the modal loop.
    test::whenReady([&ticks] { return shownLicence() != nullptr && !ticks.isEmpty(); },
                    [] { shownLicence()->reject(); });
    about->findChild<QPushButton*>("BUTTON2")->click();
    EXPECT_EQ(ticks.size(), 1);
    // The object still exists right after the click; its destruction comes later and is awaited
    // below.
    ASSERT_FALSE(about.isNull());
    EXPECT_FALSE(about->isVisible());  // closed on the viewer's return, not a tick later
    EXPECT_TRUE(test::waitUntil([&about] { return about.isNull(); }));
}

// The focused line edit's Base colour becomes kFocusFill, and an edit with a palette of its own
// (cyan here) gets that colour back when focus leaves.
TEST(FocusColouring, TheFocusedEntryIsYellowAndGetsItsOwnColourBack) {
    FocusColouring colouring;
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    QPalette own = second->palette();
    own.setColor(QPalette::Base, Qt::cyan);
    second->setPalette(own);
    window.show();
    // Focus changes reach only an active window, so the window is shown and activated first, and
    // events are processed after each focus change.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(first->palette().color(QPalette::Base), kFocusFill);
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(second->palette().color(QPalette::Base), kFocusFill);
    EXPECT_NE(first->palette().color(QPalette::Base), kFocusFill);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(second->palette().color(QPalette::Base), QColor(Qt::cyan));
}

}  // namespace
}  // namespace ntx
