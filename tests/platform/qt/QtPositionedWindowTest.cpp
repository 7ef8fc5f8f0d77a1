/*
 * Checks that QtPositionedWindow, used with updateWindowPosition and fetchWindowPosition over a
 * settings file in a temporary folder, puts a framed window back exactly where it was left and
 * brings a saved place that lies off the screen back onto it. The saved place is kept in dialog
 * units, so the tests fix the font and check that repeated saves do not drift.
 */
#include "platform/qt/QtPositionedWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/settings/SettingsStore.h"
#include "platform/settings/WindowPosition.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

// A window of its own, shown, so that the desktop has put a frame around it (the offscreen
// platform draws one too).
struct ShownWindow {
    explicit ShownWindow(QPoint at = {}) {
        // A fixed font gives every window made from it the same dialog-unit size, so conversions
        // agree between the saving window and the restoring one.
        window.setFont(QFont(QStringLiteral("Arial"), 8));
        window.resize(420, 301);
        if (!at.isNull()) window.move(at);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

class QtWindowPlace : public ::testing::Test {
  protected:
    void SetUp() override { store.open(folder / "NTX.ini"); }
    test::TempFolder folder;
    SettingsStore store;
};

TEST_F(QtWindowPlace, AFramedWindowOpensWhereItWasLeftEveryTime) {
    ShownWindow left(QPoint(130, 255));
    ASSERT_NE(left.window.frameGeometry(), left.window.geometry()) << "the window needs a frame";
    const QRect frame = left.window.frameGeometry();
    ASSERT_TRUE(updateWindowPosition(store, "Win", QtPositionedWindow(&left.window, true)));
    const auto firstX = store.fetchValue("Win", "XPos");
    const auto firstY = store.fetchValue("Win", "YPos");
    // Ten rounds of restoring and saving again. Each round must give back the same frame corner
    // and the same stored XPos and YPos, so rounding between pixels and dialog units never builds
    // up.
    for (int opening = 0; opening < 10; ++opening) {
        SCOPED_TRACE(opening);
        QWidget w;
        w.setFont(left.window.font());
        QtPositionedWindow positioned(&w, true);
        fetchWindowPosition(store, "Win", positioned);
        w.show();
        QApplication::processEvents();
        // To the pixel, though dialog units are coarser than pixels.
        EXPECT_EQ(w.frameGeometry().topLeft(), frame.topLeft());
        EXPECT_EQ(w.size(), left.window.size());
        ASSERT_TRUE(updateWindowPosition(store, "Win", positioned));
        EXPECT_EQ(store.fetchValue("Win", "XPos"), firstX);
        EXPECT_EQ(store.fetchValue("Win", "YPos"), firstY);
    }
}

TEST_F(QtWindowPlace, APlaceOffTheScreenIsBroughtBackOntoIt) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(store.updateValue("Win", "Maximize", "No"));
    EXPECT_TRUE(store.updateValue("Win", "Minimize", "No"));
    // With both flags set to No, only the position applies, and 5000 in each direction lies beyond
    // the screen.
    EXPECT_TRUE(store.updateValue("Win", "XPos", "5000"));
    EXPECT_TRUE(store.updateValue("Win", "YPos", "5000"));
    QWidget w;
    QtPositionedWindow positioned(&w, false);
    fetchWindowPosition(store, "Win", positioned);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(w.frameGeometry().topLeft()));
    // The window must also not be pushed to within 10 pixels of the bottom edge.
    EXPECT_LT(w.frameGeometry().y(), screen.bottom() - 10);
}

}  // namespace
}  // namespace ntx
