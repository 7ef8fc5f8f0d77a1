/*
 * Tests the Update Ages command as chosen from the frame. The warning is answered with Continue; a
 * safety copy BDAYCopy.tps is made of the file as found; a non-modal "Processing Records" window
 * is shown; and the update runs while the fixture counts a second thread, ending once only one is
 * left. Each case drives the run through start and runUntil and then checks the message captions
 * and texts and the rows read back with storedAges. The cases are a full run repeated on the same
 * day, a cancel, a refused write, an empty file and a blocked safety copy.
 */
#include "maintenance/UpdateAges.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "data/PersonCalculations.h"
#include "maintenance/AgeFixture.h"
#include "platform/qt/DialogUnits.h"
#include "platform/store/StoreFile.h"
#include "support/FrameFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::StoredAge;
using test::storedAges;
using test::ymd;

// The persons are written and the file closed before the frame opens, so the run starts on a file
// no other object holds open.
struct AgesFixture : test::FrameFixture {
    explicit AgesFixture(int persons) {
        FileAccessManager& file = first.files().birthdays();
        EXPECT_TRUE(file.open());
        if (persons > 0) test::addMany(file, persons);
        file.close();
        openFrame();
    }
    std::filesystem::path file() const { return folder / "BDAY.tps"; }
    std::filesystem::path copy() const { return folder / "BDAYCopy.tps"; }
    // The window is found by object name, and the result is null when none is open.
    ProgressWindow* window() const { return frame->findChild<ProgressWindow*>("UpdateAges"); }

    // Confirms the warning; the run starts.
    void start() {
        ui.messages.answers = {1};  // "&Continue"
        choose("MAINTENANCEAUTOUPDATEALLAGES");
    }
    // Lets the run go until `until` holds, its deferred deletions included.
    template <class Until>
    void runUntil(Until until) {
        EXPECT_TRUE(test::waitUntil(until));
        // Delivering deferred deletions lets a closed window really go, so window() returns null
        // afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One thread left means the run's thread has finished.
    bool ended() const { return threads.size() == 1; }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& m : ui.messages.shown) out.push_back(m.caption);
        return out;
    }
};

// addMany gives everyone with an as-at date the date 1 Jan 2000, so an as-at date equal to today
// can only come from this run.
bool isUpdated(const StoredAge& p, Date today) {
    return p.asAt == today;
}

TEST(UpdateAges, UpdatesEveryoneTakingPartInItsWindowAfterASafetyCopy) {
    AgesFixture f(50);
    const auto was = storedAges(f.file());
    f.start();
    ProgressWindow* window = f.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Processing Records");
    EXPECT_EQ(window->windowModality(), Qt::NonModal);  // the other windows stay in use
    EXPECT_EQ(window->parentWidget(), f.frame.get());
    EXPECT_EQ(window->size(), DialogUnits(window->font()).toPixels(QSize(179, 71)));
    EXPECT_NE(window->findChild<QLabel*>("BIR:CLIPNAME"), nullptr);
    EXPECT_EQ(window->cancelButton()->toolTip(), "Cancel Process");
    // The copy equals the rows read before starting, so it was taken before any age was written.
    EXPECT_TRUE(storedAges(f.copy()) == was);
    EXPECT_EQ(test::integrityOf(f.copy()), "ok");
    // Started again while it runs: the running one comes forward, no second run.
    f.start();
    // Choosing the command again brings the running window forward instead of opening a second one
    // or starting a second thread.
    EXPECT_EQ(f.frame->findChildren<ProgressWindow*>("UpdateAges").size(), 1);
    EXPECT_EQ(f.threads.size(), 2u);
    f.runUntil([&f] { return f.ended(); });
    // Each start shows the warning once, hence two "Auto age update..." captions before the single
    // "Done...".
    EXPECT_EQ(f.captions(),
              (std::vector<std::string>{"Auto age update...", "Auto age update...", "Done..."}));
    EXPECT_EQ(f.ui.messages.shown.back().text, "The age update process is now complete.");
    EXPECT_EQ(f.window(), nullptr);
    EXPECT_TRUE(f.settings.fetchValue("UpdateAges", "XPos").has_value());

    const Date today = f.ui.clock.today();
    const auto now = storedAges(f.file());
    for (std::size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(was[i].last);
        // A person takes part only when not excluded and with both dates present; everyone else
        // must stay byte for byte as before.
        const bool takesPart = was[i].updateAge == 0 && was[i].dob > 0 && was[i].asAt > 0;
        if (!takesPart) {
            EXPECT_EQ(now[i], was[i]);
            continue;
        }
        EXPECT_EQ(now[i].asAt, today);
        EXPECT_EQ(now[i].age, completedYears(was[i].dob, today));
    }

    // Again on the same day: the same ages; the copy is the file as the second run found it.
    f.start();
    f.runUntil([&f] { return f.ended(); });
    // Ages worked out again for the same day are equal, so the file does not change, and the new
    // copy equals it.
    EXPECT_TRUE(storedAges(f.file()) == now);
    EXPECT_TRUE(storedAges(f.copy()) == now);
}

TEST(UpdateAges, CancelHalfwayLeavesTheFirstPartUpdatedAndSaysDone) {
    // 3000 persons keep the run going long enough to click Cancel after the progress has moved.
    AgesFixture f(3000);
    const auto before = storedAges(f.file());
    f.start();
    ProgressWindow* window = f.window();
    ASSERT_NE(window, nullptr);
    f.runUntil([window] { return window->percent() > 0; });
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    f.runUntil([&f] { return f.ended(); });
    EXPECT_EQ(f.captions().back(), "Done...");
    EXPECT_TRUE(storedAges(f.copy()) == before);

    // In the file's order: updated persons first, then the ones the run did not reach.
    const Date today = f.ui.clock.today();
    std::size_t updated = 0;
    std::size_t untouchedAfter = 0;
    // Rows come back in rowid order, so an updated person following one left out would mean the
    // run skipped someone.
    for (const StoredAge& p : storedAges(f.file())) {
        if (p.updateAge != 0 || p.dob <= 0 || p.asAt <= 0) continue;
        if (isUpdated(p, today)) {
            EXPECT_EQ(untouchedAfter, 0u) << p.last << " updated after one left out";
            ++updated;
        } else {
            ++untouchedAfter;
        }
    }
    EXPECT_GT(updated, 0u);
    EXPECT_GT(untouchedAfter, 0u);
}

// A failed write stops the run; the closing message says so instead of claiming completion.
TEST(UpdateAges, AFailedWriteSaysTheUpdateStoppedAndHowFar) {
    AgesFixture f(2000);
    SqliteDatabase db;
    ASSERT_EQ(db.open(f.file().string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    // P1201 takes part (1201 leaves 4, 2 and 5 after division by 7, 11 and 13), so its refused age
    // write stops the run. P1202, also taking part, is never reached.
    ASSERT_EQ(db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF AGE ON BDAY WHEN old.LASTNAME = "
                      "'P1201' BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
              SQLITE_OK);
    db.close();
    f.start();
    f.runUntil([&f] { return f.ended(); });
    EXPECT_EQ(f.captions(),
              (std::vector<std::string>{"Auto age update...", "Record was not updated",
                                        "Update stopped..."}));
    // The second message is the write error, shown between the warning and the closing message.
    const MessageRequest& error = f.ui.messages.shown[1];
    EXPECT_EQ(error.text,
              "An error (disk full) was experienced when making changes to the BDAY.tps file.");
    const Date today = f.ui.clock.today();
    std::size_t updated = 0;
    for (const StoredAge& p : storedAges(f.file())) {
        if (isUpdated(p, today)) ++updated;
        if (p.last == "P1201" || p.last == "P1202") {
            EXPECT_FALSE(isUpdated(p, today)) << p.last;
        }
    }
    EXPECT_GT(updated, 0u);
    // The closing message gives the number of persons whose as-at date is today.
    EXPECT_EQ(f.ui.messages.shown[2].text, "The age update stopped after an error.||" +
                                               std::to_string(updated) +
                                               " persons were updated; the others are unchanged.");
    EXPECT_EQ(f.ui.messages.shown[2].icon, MessageIcon::Warning);
}

TEST(UpdateAges, AnEmptyFileEndsAtOnceWithoutAWindow) {
    // With 0 persons addMany is skipped, so the file is opened but left empty.
    AgesFixture f(0);
    f.start();
    EXPECT_EQ(f.window(), nullptr);
    f.runUntil([&f] { return f.ended(); });
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Auto age update...", "File empty..."}));
    EXPECT_EQ(f.ui.messages.shown[1].text, "There are no Birthday records to process!");
    EXPECT_EQ(f.ui.messages.shown[1].icon, MessageIcon::Warning);
}

TEST(UpdateAges, AFailedSafetyCopyIsSaidAndTheUpdateGoesOn) {
    AgesFixture f(20);
    // Something in the way of the copy's temporary name.
    std::filesystem::create_directories(temporaryNameFor(f.copy()) / "in the way");
    f.start();
    f.runUntil([&f] { return f.ended(); });
    EXPECT_EQ(f.captions(),
              (std::vector<std::string>{"Auto age update...", "Copy failed...", "Done..."}));
    EXPECT_FALSE(std::filesystem::exists(f.copy()));
    // P1 (index 1) takes part, since 1 is not a multiple of 7, 11 or 13, so its as-at date of
    // today shows the update went on after the failed copy.
    EXPECT_EQ(storedAges(f.file())[1].asAt, f.ui.clock.today());
}

}  // namespace
}  // namespace ntx
