/*
 * Shows called windows, blocks their callers and gives the focus back. CallerBlock disables the
 * caller while a called window is open, then re-enables it and hands the focus to the chosen
 * control through giveFocusBack. placeBeside sizes and places a top-level window on the asker's
 * screen before it is first shown.
 */
#include "platform/qt/CalledWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>

namespace ntx {

void showCalledWindow(QWidget* window) {
    window->setWindowModality(Qt::NonModal);
    window->show();
    window->raise();
    window->activateWindow();
}

void CallerBlock::block() {
    blocked_ = true;
    if (caller_) caller_->setEnabled(false);
}

void CallerBlock::release() {
    blocked_ = false;
    if (!caller_) return;
    caller_->setEnabled(true);
    // Either QPointer reads null once its widget is gone, so a deleted focus control falls back to
    // the caller itself.
    giveFocusBack(focus_ ? focus_.data() : caller_.data());
}

void giveFocusBack(QWidget* control) {
    if (control == nullptr) return;
    // The nearest QMdiSubWindow ancestor in an area is made active first; activating only the
    // top-level window would leave another child of the frame in front.
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        auto* child = qobject_cast<QMdiSubWindow*>(w);
        if (child != nullptr && child->mdiArea() != nullptr) {
            child->mdiArea()->setActiveSubWindow(child);
            break;
        }
    }
    QWidget* window = control->window();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    control->setFocus(Qt::OtherFocusReason);
}

}  // namespace ntx

namespace ntx {
namespace {

// What a window manager adds around a window not yet shown: a border and a title bar.
constexpr int kBorderAllowance = 8;
constexpr int kTitleAllowance = 32;

}  // namespace

void placeBeside(QWidget* window, const QWidget* asker) {
    // The asker's screen is used if there is an asker, else the window's own, else the primary
    // screen; with no screen at all the window is left as it is.
    const QScreen* screen = asker != nullptr ? asker->screen() : window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize frame(2 * kBorderAllowance, kTitleAllowance + kBorderAllowance);
    const QSize inside =
        window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSize());
    window->resize(inside);
    const QSize outer = inside + frame;
    const QRect near = asker != nullptr ? asker->frameGeometry() : area;
    // With no asker the window is centred across the screen horizontally, and vertically at 162.
    int x = area.x() + (area.width() - outer.width()) / 2;
    if (asker != nullptr) {
        const int roomRight = area.right() - near.right();
        const int roomLeft = near.left() - area.left();
        // For example, a 1920-wide area, an asker whose frame's right edge is 1500, and a 400x300
        // window: outer is 416x340 and roomRight is 419, so x is 1501.
        if (roomRight >= outer.width()) {
            x = near.right() + 1;
        } else if (roomLeft >= outer.width()) {
            x = near.left() - outer.width();
        } else {
            // Neither side has room, so the window goes to the edge on the roomier side, where it
            // covers the asker least.
            x = roomRight >= roomLeft ? area.right() + 1 - outer.width() : area.left();
        }
    }
    int y = asker != nullptr ? near.top() : area.y() + (area.height() - outer.height()) / 2;
    // Taking the max keeps the upper bound at or above the lower one, so a window wider than the
    // area is pinned to its left or top edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    window->move(x, y);
}

}  // namespace ntx
