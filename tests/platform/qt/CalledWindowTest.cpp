/*
 * Checks that placeBeside keeps a placed window wholly inside the primary screen's available area,
 * on the side of the asking window where there is room. Each case shows a fresh asker, sizes the
 * window, places it, then shows it and processes events so that the frame geometry being checked
 * is the real one.
 */
#include "platform/qt/CalledWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace ntx {
namespace {

// A window shown for another (the help window) opens wholly on the screen, beside the
// window that asked for it, made smaller when the screen is.
TEST(PlaceBeside, OpensWhollyOnTheScreenBesideTheAsker) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect asker;
        QSize window;
        bool onTheRight;
    };
    const int w = screen.width();
    const int h = screen.height();
    // The third case leaves only 80 pixels of asker height near the bottom, so a window half the
    // screen tall must be moved up. The fourth asks for twice the screen size, so the window must
    // also be made smaller.
    const Case cases[] = {
        {"asker on the left", QRect(screen.left(), screen.top() + 20, w / 3, h / 2),
         QSize(w / 3, h / 2), true},
        {"asker on the right", QRect(screen.right() - w / 3, screen.top() + 20, w / 3, h / 2),
         QSize(w / 3, h / 2), false},
        {"asker low down, window taller than the room below it",
         QRect(screen.left(), screen.bottom() - 100, w / 3, 80), QSize(w / 3, h / 2), true},
        {"window larger than the screen", QRect(screen.left(), screen.top(), w / 4, h / 4),
         QSize(w * 2, h * 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget asker;
        asker.setGeometry(c.asker);
        asker.show();
        QWidget window;
        window.resize(c.window);
        placeBeside(&window, &asker);
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(window.frameGeometry()))
            << window.frameGeometry().x() << "," << window.frameGeometry().y();
        // Only windows narrower than half the screen have their side checked, which leaves out the
        // oversized case.
        if (c.window.width() < w / 2) {
            EXPECT_EQ(window.frameGeometry().left() > asker.frameGeometry().left(), c.onTheRight);
        }
    }
}

}  // namespace
}  // namespace ntx
