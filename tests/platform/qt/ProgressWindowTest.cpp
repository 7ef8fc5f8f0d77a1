/*
 * Tests the progress window shown during a pass and TimedSlices, which runs a pass slice by slice
 * from the event loop. ProgressFixture gives each window a settings file in a temporary folder and
 * scripted UI services, and the window reads its saved place from those settings and writes it
 * back there. The TimedSlices tests wait on the event loop through QSignalSpy::wait or waitUntil,
 * because start() runs no slice by itself.
 */
#include "platform/qt/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/TimedSlices.h"
#include "platform/settings/SettingsStore.h"
#include "support/ScriptedServices.h"
#include "support/TempFolder.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

// The folder is declared before the settings store, so it is destroyed after the store that writes
// into it; the destructor body closes the store first and checks that the close succeeds.
struct ProgressFixture {
    ProgressFixture() { settings.open(folder / "NTX.ini"); }
    ~ProgressFixture() { EXPECT_TRUE(settings.close()); }
    test::TempFolder folder;
    ScriptedUi ui;
    SettingsStore settings;
    WindowContext context{settings, ui.services(), folder.path()};
};

TEST(ProgressWindow, StartsAtZeroAndShowsTheShareAsThePassGoesOn) {
    ProgressFixture f;
    ProgressWindow window(f.context, "PrintBirthAllByName");
    auto* bar = window.findChild<QProgressBar*>("PROGRESS:THERMOMETER");
    auto* pct = window.findChild<QLabel*>("PROGRESS:PCTTEXT");
    auto* user = window.findChild<QLabel*>("PROGRESS:USERSTRING");
    ASSERT_TRUE(bar && pct && user && window.cancelButton());
    EXPECT_EQ(window.windowTitle(), "Progress...");
    EXPECT_EQ(pct->text(), "0% Completed");
    EXPECT_TRUE(user->text().isEmpty());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    const DialogUnits du(window.font());
    // Sizes are given in dialog units and turned into pixels with the window's own font, so they
    // hold for any font: 142 by 59 units for the window, 111 by 12 for the bar.
    EXPECT_EQ(window.size(), du.toPixels(QSize(142, 59)));
    EXPECT_EQ(bar->geometry(), QRect(du.toPixels(QPoint(15, 15)), du.toPixels(QSize(111, 12))));

    // The share is held to 0..100, so 42 is kept, -5 becomes 0 and 250 becomes 100, and the bar
    // and the text both show the held value.
    for (auto [given, shown] : {std::pair{42, 42}, {-5, 0}, {250, 100}, {100, 100}}) {
        window.setPercent(given);
        EXPECT_EQ(window.percent(), shown);
        EXPECT_EQ(bar->value(), shown);
        EXPECT_EQ(pct->text(), QStringLiteral("%1% Completed").arg(shown));
    }
    window.setUserString("Smith, Ann");
    EXPECT_EQ(user->text(), "Smith, Ann");
}

// Cancel, Esc and the close box only ask; the pass closes the window once it has stopped.
TEST(ProgressWindow, CancelEscAndTheCloseBoxAskThePassToStop) {
    ProgressFixture f;
    ProgressWindow window(f.context, "UpdateAges");
    window.show();
    QSignalSpy asked(&window, &ProgressWindow::cancelRequested);
    QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_NE(window.windowHandle(), nullptr);
    // Each of the three ways emits one cancelRequested and leaves the window visible, which is why
    // the count is 3.
    window.windowHandle()->close();  // as the window manager's close box does
    EXPECT_EQ(asked.count(), 3);
    EXPECT_TRUE(window.isVisible());
    // A direct close() from the pass succeeds and asks nothing more, so the count stays at 3.
    EXPECT_TRUE(window.close());  // the pass has stopped
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(asked.count(), 3);
}

TEST(ProgressWindow, ComesBackWhereItWasLeft) {
    ProgressFixture f;
    {
        ProgressWindow window(f.context, "UpdateAges");
        window.show();
        // The place is set in dialog units, so the saved XPos and YPos read back as exactly 40 and
        // 30 under the window's own section.
        window.move(DialogUnits(window.font()).toPixels(QPoint(40, 30)));
        QApplication::processEvents();
    }  // saved when destroyed
    EXPECT_EQ(f.settings.fetchValue("UpdateAges", "XPos"), "40");
    EXPECT_EQ(f.settings.fetchValue("UpdateAges", "YPos"), "30");
    ProgressWindow again(f.context, "UpdateAges");
    EXPECT_EQ(again.pos(), DialogUnits(again.font()).toPixels(QPoint(40, 30)));
}

TEST(TimedSlices, RunsSlicesUntilTheWorkIsDoneThenSaysFinished) {
    int calls = 0;
    // The slice returns true while work remains; the fifth call returns false and ends the run, so
    // exactly five slices run.
    TimedSlices slices([&](auto) { return ++calls < 5; });
    QSignalSpy finished(&slices, &TimedSlices::finished);
    slices.start();
    EXPECT_TRUE(slices.running());
    EXPECT_EQ(calls, 0);  // nothing runs before the event loop does
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(slices.running());
}

// What arrives while a slice works (a click on Cancel) is handled before the next slice runs.
TEST(TimedSlices, HandlesWaitingEventsBetweenSlices) {
    int calls = 0;
    bool posted = false;
    bool handled = false;
    bool seenBeforeNextSlice = false;
    TimedSlices slices([&](auto) {
        if (posted) seenBeforeNextSlice = handled;
        // Only the first slice posts the queued event. The second slice then records whether that
        // event ran in between, and because it returns false the run ends after two slices.
        if (!posted) {
            posted = true;
            QMetaObject::invokeMethod(
                &slices, [&] { handled = true; }, Qt::QueuedConnection);
        }
        return ++calls < 2;
    });
    QSignalSpy finished(&slices, &TimedSlices::finished);
    slices.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(seenBeforeNextSlice);
}

// A stop, from between slices or from the slice itself, ends the run without finished().
TEST(TimedSlices, AStopEndsTheRunWithoutFinished) {
    for (const bool fromInside : {false, true}) {
        SCOPED_TRACE(fromInside ? "from the slice" : "from between slices");
        int calls = 0;
        // The slice cannot name the slices object it is part of, so it reaches it through this
        // pointer, which is set once the object exists.
        TimedSlices* self = nullptr;
        TimedSlices slices([&](auto) {
            if (++calls == 3) {
                if (fromInside)
                    self->stop();
                else
                    QMetaObject::invokeMethod(
                        self, [&] { self->stop(); }, Qt::QueuedConnection);
            }
            return true;
        });
        self = &slices;
        QSignalSpy finished(&slices, &TimedSlices::finished);
        slices.start();
        EXPECT_TRUE(test::waitUntil([&slices] { return !slices.running(); }));
        EXPECT_EQ(calls, 3);
        // Events still queued after the stop get their chance here. The count staying at 3 shows
        // that no further slice had been scheduled.
        QApplication::processEvents();
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(finished.count(), 0);
    }
}

}  // namespace
}  // namespace ntx
