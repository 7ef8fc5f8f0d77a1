#include "platform/qt/BatchProcess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>

#include "support/Fixtures.h"
#include "support/StoreFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

struct BatchFixture : test::StoreFixture {
    BatchFixture() {
        settings.open(folder / "NTX.ini");
        EXPECT_TRUE(people().open());
        test::addPeople(*this);
    }
    ~BatchFixture() {
        people().close();
        EXPECT_TRUE(settings.close());
    }
    // Runs the process to its end and gives its outcome.
    BatchOutcome run(BatchProcess& process) {
        QSignalSpy finished(&process, &BatchProcess::finished);
        process.start();
        EXPECT_TRUE(test::waitUntil([&finished] { return !finished.isEmpty(); }));
        EXPECT_EQ(finished.size(), 1);
        return finished.isEmpty() ? BatchOutcome::Stopped
                                  : finished.at(0).at(0).value<BatchOutcome>();
    }
    SettingsStore settings;
    ScriptedUi ui;
    WindowContext context{settings, ui.services(), folder.path()};
};

// The view's records in order, one slice at a time (a slice of one record here), the field
// of the record in hand shown, the share done reaching 100.
TEST(BatchProcess, ReadsTheViewInSlicesAndShowsTheRecordInHand) {
    BatchFixture f;
    ProgressWindow window(f.context, "TestPass");
    QLabel* name = window.addField("BIR:LASTNAME", {0, 40, 100, 10});
    std::vector<std::string> seen;
    int slices = 0;
    BatchProcess::Steps steps;
    steps.beginSlice = [&slices] { return ++slices > 0; };
    steps.record = [&seen](RecordBuffer& b) {
        seen.push_back(b.text(bir::LASTNAME));
        return true;
    };
    BatchProcess process(f.people(), {birkey::NameKey, "BIR:SkipPrintBirth=0"}, window,
                         std::move(steps));
    process.showField(name, bir::LASTNAME);
    process.setSliceLimit(1);
    EXPECT_EQ(f.run(process), BatchOutcome::Completed);
    // Not printed-excluded, and with a name (the name key leaves out the nameless person).
    EXPECT_EQ(process.total(), 6);
    EXPECT_EQ(process.processed(), 6);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Baby", "élodie", "Élodie", "Nobody", "Smith", "Zed"}));
    EXPECT_EQ(slices, 7);  // the last finds the end of the view
    EXPECT_EQ(window.percent(), 100);
    EXPECT_EQ(name->text().toStdString(), seen.back());
}

// A step that fails stops the pass after the slice's end step; the errors reported meanwhile
// are handed over with the outcome instead of being shown.
TEST(BatchProcess, AFailedStepStopsThePassAndHandsOverTheErrors) {
    BatchFixture f;
    ProgressWindow window(f.context, "TestPass");
    int records = 0;
    int ends = 0;
    BatchProcess::Steps steps;
    steps.record = [&](RecordBuffer&) {
        if (++records < 3) return true;
        f.people().errors().record(
            {ErrorCode::RecordUpdateError, "no room", {"BDAY.tps", "no room"}});
        return false;
    };
    steps.endSlice = [&ends] { return ++ends > 0; };
    BatchProcess process(f.people(), {}, window, std::move(steps));
    EXPECT_EQ(f.run(process), BatchOutcome::Stopped);
    EXPECT_EQ(records, 3);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(process.errors().size(), 1u);
    EXPECT_EQ(process.errors()[0].details.errorText, "no room");
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_FALSE(f.people().errors().collecting());
}

TEST(BatchProcess, CancelStopsBetweenSlices) {
    BatchFixture f;
    ProgressWindow window(f.context, "TestPass");
    int records = 0;
    BatchProcess::Steps steps;
    steps.record = [&](RecordBuffer&) {
        if (++records == 2)
            QMetaObject::invokeMethod(&window, &ProgressWindow::cancelRequested,
                                      Qt::QueuedConnection);
        return true;
    };
    BatchProcess process(f.people(), {}, window, std::move(steps));
    process.setSliceLimit(2);
    EXPECT_EQ(f.run(process), BatchOutcome::Cancelled);
    EXPECT_EQ(records, 2);
}

}  // namespace
}  // namespace ntx
