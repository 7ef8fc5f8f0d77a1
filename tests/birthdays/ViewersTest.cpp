/*
 * Tests the picture viewer and the notes viewer, the two non-modal dialogs that `run()` opens for
 * a caller's thread context under a parent widget, with a callback to report completion. Each test
 * builds a ViewerFixture and fills the application-wide shown-photo fields or the person buffer.
 * It then calls `run()` and finds the dialog by object name under the parent. From there it drives
 * the dialog with keys, clicks and resizes. Finally it closes the dialog and checks the callback
 * count, the cleared shared fields, the thread's response code, the active procedure name and the
 * saved window size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "birthdays/Win_ViewImages.h"
#include "birthdays/Win_ViewNotes.h"
#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "platform/qt/DialogUnits.h"
#include "support/FrameFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::FrameFixture;
using ::testing::Contains;

// A frame with a child window standing for the list that calls the viewers.
struct ViewerFixture : FrameFixture {
    // The event loop is run once so the child window is shown and laid out before any viewer is
    // parented to it.
    ViewerFixture() {
        Main& main = openFrame();
        list = new QWidget;
        main.addChildWindow(list)->show();
        QApplication::processEvents();
    }
    // The shown-photo fields and the viewer's thread belong to the application, not the fixture,
    // so they are reset here; otherwise a test that stops early would leave the next one with a
    // viewer already marked as open.
    ~ViewerFixture() {
        app.shared.shownPhotoPath.clear();
        app.shared.shownPhotoName.clear();
        app.shared.photoViewerThread = 0;
    }

    // Returns null when no dialog of that object name is a child of the list window, which the
    // tests use to tell whether a viewer opened.
    QDialog* viewer(const char* name) const { return list->findChild<QDialog*>(name); }

    // Closes `dialog` with its close box and lets the event loop finish it.
    static void closeBox(QDialog* dialog) {
        // A QPointer turns null when its object is deleted, so after deferred deletions are
        // flushed, the expectation proves the dialog was destroyed and not just hidden.
        QPointer<QDialog> alive(dialog);
        dialog->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }

    QWidget* list = nullptr;
    // Counts calls of the completion callback handed to `run()`.
    int done = 0;
};

// Writes a solid-colour BMP of the given pixel size under a fixed name in the fixture folder,
// replacing any earlier one, and returns its path for shownPhotoPath.
std::string photo(const ViewerFixture& f, int width, int height) {
    const std::string path = (f.folder / "photo.bmp").string();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
}

TEST(Win_ViewImages, FitsThePictureOnOpeningAndEveryResize) {
    ViewerFixture f;
    f.app.shared.shownPhotoPath = photo(f, 400, 200);
    // The trailing blanks are expected to be trimmed from the window title.
    f.app.shared.shownPhotoName = "Ann Smith   ";
    Win_ViewImages::run(f.app, f.first, f.list, [&f] { ++f.done; });
    QDialog* viewer = f.viewer("Win_ViewImages");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Ann Smith");
    EXPECT_EQ(viewer->windowModality(), Qt::NonModal);  // it blocks only its caller
    // The viewer records the number of the thread that opened it; the one-at-a-time rule below
    // depends on it.
    EXPECT_EQ(f.app.shared.photoViewerThread, f.first.number());
    EXPECT_EQ(f.first.errors().procedure(), "Win_ViewImages");
    QTest::keyClick(viewer, Qt::Key_F1);
    EXPECT_THAT(f.ui.help.asked, Contains("topic:Win_Photo1"));

    auto* region = viewer->findChild<QWidget*>("REGION1");
    auto* image = viewer->findChild<QLabel*>("IMAGE1");
    ASSERT_TRUE(region && image);
    ASSERT_FALSE(image->pixmap().isNull());
    // At the designed size the area is 187 x 213 units: the picture as wide as the area and
    // half as high on the screen.
    const DialogUnits du(viewer->font());
    EXPECT_NEAR(du.fromPixelsX(region->width()), 187, 1);
    EXPECT_NEAR(du.fromPixelsY(region->height()), 213, 1);
    EXPECT_EQ(image->width(), region->width());
    EXPECT_NEAR(image->height(), region->width() / 2.0, 1);

    // Each size is taken from the previous one and then halved, so (1,3) gives half the width and
    // 1.5 times the height, (4,1) twice the width and half the height, and (3,3) 1.5 times both;
    // the trace shows 13, 41 and 33.
    for (const QSize factor : {QSize(1, 3), QSize(4, 1), QSize(3, 3)}) {
        SCOPED_TRACE(factor.width() * 10 + factor.height());
        viewer->resize(viewer->width() * factor.width() / 2,
                       viewer->height() * factor.height() / 2);
        QApplication::processEvents();
        const QSize area = region->size();
        const QSize shown = image->size();
        // Filling the area along one side, keeping 2:1, inside the area.
        EXPECT_TRUE(shown.width() == area.width() || shown.height() == area.height());
        // The picture is 400 x 200, so the shown width must be twice the height, give or take 2
        // pixels of rounding.
        EXPECT_NEAR(shown.width(), 2 * shown.height(), 2);
        EXPECT_LE(shown.width(), area.width());
        EXPECT_LE(shown.height(), area.height());
        // The pixmap itself is rescaled to the label size, not merely stretched by the label.
        EXPECT_EQ(image->pixmap().deviceIndependentSize().toSize(), shown);
    }

    ViewerFixture::closeBox(viewer);
    EXPECT_EQ(f.done, 1);
    EXPECT_EQ(f.app.shared.shownPhotoPath, "");
    EXPECT_EQ(f.app.shared.shownPhotoName, "");
    EXPECT_EQ(f.app.shared.photoViewerThread, 0);
    EXPECT_EQ(f.first.responseCode, RequestCancelled);
    EXPECT_NE(f.first.errors().procedure(), "Win_ViewImages");
    EXPECT_TRUE(f.settings.fetchValue("Win_ViewImages", "Width").has_value());
}

TEST(Win_ViewImages, OneViewerAtATime) {
    ViewerFixture f;
    const std::string path = photo(f, 100, 300);
    f.app.shared.shownPhotoPath = path;
    f.app.shared.shownPhotoName = "Ann";
    Win_ViewImages::run(f.app, f.first, f.list, [&f] { ++f.done; });
    QDialog* first = f.viewer("Win_ViewImages");
    ASSERT_NE(first, nullptr);

    // A second request, from another thread, only brings the open viewer forward.
    ThreadContext& other = f.threads.start();
    QWidget otherList;
    int otherDone = 0;
    f.app.shared.shownPhotoPath = (f.folder / "someone-else.bmp").string();
    f.app.shared.shownPhotoName = "Bob";
    Win_ViewImages::run(f.app, other, &otherList, [&otherDone] { ++otherDone; });
    EXPECT_EQ(otherList.findChild<QDialog*>("Win_ViewImages"), nullptr);
    EXPECT_EQ(otherDone, 0);  // not from inside the call
    QApplication::processEvents();
    EXPECT_EQ(otherDone, 1);
    EXPECT_EQ(f.app.shared.photoViewerThread, f.first.number());
    // The open viewer keeps its own person and picture.
    EXPECT_EQ(first->windowTitle(), "Ann");
    // someone-else.bmp is never written, so a non-null pixmap after this resize shows the viewer
    // rescaled its own picture rather than loading the second path.
    first->resize(first->width() + 40, first->height());
    QApplication::processEvents();
    EXPECT_FALSE(first->findChild<QLabel*>("IMAGE1")->pixmap().isNull());

    // The hidden Close button ends it; then a new viewer may open.
    auto* close = first->findChild<QPushButton*>("CLOSE");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isHidden());
    close->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.done, 1);
    EXPECT_EQ(f.app.shared.photoViewerThread, 0);
    EXPECT_EQ(f.app.shared.shownPhotoPath, "");

    // Closing cleared the path, so it is set again before the new request.
    f.app.shared.shownPhotoPath = path;
    Win_ViewImages::run(f.app, other, &otherList, [&otherDone] { ++otherDone; });
    QDialog* again = otherList.findChild<QDialog*>("Win_ViewImages");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(f.app.shared.photoViewerThread, other.number());
    ViewerFixture::closeBox(again);
    EXPECT_EQ(otherDone, 2);
}

TEST(Win_ViewImages, AMissingPictureShowsNothingAndSaysNothing) {
    ViewerFixture f;
    // gone.jpg is never created in the folder.
    f.app.shared.shownPhotoPath = (f.folder / "gone.jpg").string();
    f.app.shared.shownPhotoName = "Ann";
    Win_ViewImages::run(f.app, f.first, f.list, [&f] { ++f.done; });
    QDialog* viewer = f.viewer("Win_ViewImages");
    ASSERT_NE(viewer, nullptr);
    auto* image = viewer->findChild<QLabel*>("IMAGE1");
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_TRUE(f.ui.messages.shown.empty());
    ViewerFixture::closeBox(viewer);
    EXPECT_EQ(f.done, 1);
}

// The viewer's parent here is a bare widget that the test owns and deletes itself.
TEST(Win_ViewImages, GoingWithItsOwnerLeavesNoViewerBehind) {
    ViewerFixture f;
    auto* owner = new QWidget;
    f.app.shared.shownPhotoPath = photo(f, 40, 20);
    f.app.shared.shownPhotoName = "Ann";
    Win_ViewImages::run(f.app, f.first, owner, [&f] { ++f.done; });
    ASSERT_NE(owner->findChild<QDialog*>("Win_ViewImages"), nullptr);
    // Deleting the owner destroys the viewer with it; the shared fields are released but the
    // callback is not run.
    delete owner;
    EXPECT_EQ(f.app.shared.photoViewerThread, 0);
    EXPECT_EQ(f.app.shared.shownPhotoPath, "");
    EXPECT_EQ(f.done, 0);  // its caller is gone
    EXPECT_NE(f.first.errors().procedure(), "Win_ViewImages");

    // The path was cleared when the owner went, yet a new viewer still opens, so the one-at-a-time
    // slot was freed.
    Win_ViewImages::run(f.app, f.first, f.list, [&f] { ++f.done; });
    EXPECT_NE(f.viewer("Win_ViewImages"), nullptr);
}

TEST(Win_ViewNotes, ShowsTheNotesPrintsThePersonAndChangesNothing) {
    ViewerFixture f;
    RecordBuffer& person = f.first.files().birthdays().buffer();
    person.clear();
    person.setText(bir::CLIPNAME2, "Ann Smith");
    // The memo is stored with CRLF line ends; the notes box is expected to show plain LF.
    person.setMemo("Likes tulips.\r\nAllergic to cats.");
    person.setText(bir::PHOTOIMAGEPATH, "Images/Ann.jpg");
    Win_ViewNotes::run(f.app, f.first, f.list, [&f] { ++f.done; });
    QDialog* viewer = f.viewer("Win_ViewNotes");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Ann Smith");
    EXPECT_EQ(viewer->windowModality(), Qt::NonModal);  // it blocks only its caller
    EXPECT_TRUE(f.first.files().birthdays().isOpen());
    auto* notes = viewer->findChild<QPlainTextEdit*>("BIR:NOTESBIG");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), "Likes tulips.\nAllergic to cats.");
    QTest::keyClick(notes, Qt::Key_F1);
    EXPECT_THAT(f.ui.help.asked, Contains("topic:Win_ViewNotes"));

    auto* print = viewer->findChild<QPushButton*>("PRINT");
    auto* close = viewer->findChild<QPushButton*>("CLOSE");
    ASSERT_TRUE(print && close);
    EXPECT_EQ(print->text(), "");
    EXPECT_FALSE(print->icon().isNull());
    EXPECT_EQ(print->toolTip(), "Print all this persons details.");
    EXPECT_EQ(close->text(), "Close");

    // The program's own page: this person has no date of birth, so it ends with the notice;
    // the viewer waits for it, and the shown photo path is cleared when it ends.
    print->click();
    EXPECT_FALSE(viewer->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return viewer->isEnabled(); }));
    ASSERT_FALSE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.ui.messages.shown.back().caption, "No Records");
    EXPECT_TRUE(f.app.shared.shownPhotoPath.str().empty());

    // The report runs on the viewer's thread, the viewer waiting for it.
    std::vector<std::string> printed;
    std::function<void()> reportDone;
    // With this registration the report runs on the caller's thread and finishes only when the
    // test calls the saved `done`.
    f.procedures.add(kPersonPageProcedure, ProcedureRun::CallersThread,
                     [&](const ProcedureCall& call) {
                         printed.push_back(call.callerThread->files().birthdays().buffer().memo());
                         EXPECT_EQ(f.app.shared.shownPhotoPath, "Images/Ann.jpg");
                         reportDone = call.done;
                     });
    // The edited notes reach the buffer the report reads, as the first captured memo shows.
    notes->setPlainText("Typed, not saved.");
    print->click();
    EXPECT_EQ(printed, std::vector<std::string>{"Typed, not saved."});
    EXPECT_FALSE(viewer->isEnabled());
    reportDone();
    EXPECT_TRUE(viewer->isEnabled());

    close->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.viewer("Win_ViewNotes"), nullptr);
    EXPECT_EQ(f.done, 1);
    // After closing, the buffer holds the original memo again and the birthday file is closed, so
    // the typed text was never kept.
    EXPECT_EQ(person.memo(), "Likes tulips.\r\nAllergic to cats.");
    EXPECT_FALSE(f.first.files().birthdays().isOpen());
    EXPECT_EQ(f.first.responseCode, RequestCancelled);
    EXPECT_TRUE(f.settings.fetchValue("Win_ViewNotes", "Height").has_value());
}

}  // namespace
}  // namespace ntx
