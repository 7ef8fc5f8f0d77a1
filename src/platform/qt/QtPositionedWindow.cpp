/*
 * Adapts a QWidget to the position rules, converting between pixels and dialog units of the
 * window's current font. Reads report the window's normal place even while it is maximised or
 * minimised. Writes move it, resize it or flip a single window-state flag. Each method returns
 * early, or gives an empty or default result, once the QPointer has lost its widget.
 */
#include "platform/qt/QtPositionedWindow.h"

#include <QScreen>

#include "platform/qt/DialogUnits.h"

namespace ntx {

bool QtPositionedWindow::isMaximized() const {
    return window_ && window_->isMaximized();
}
bool QtPositionedWindow::isMinimized() const {
    return window_ && window_->isMinimized();
}

std::optional<WindowPlacement> QtPositionedWindow::pixelPlacement() const {
    if (!window_) return std::nullopt;
    // A window of its own is moved by its frame (move() places the frame's corner) and sized
    // by its inside, so that is what is saved; a child window has no frame of the desktop's.
    QRect inside = window_->geometry();
    QPoint corner = window_->pos();
    if (window_->isWindow() && (window_->isMaximized() || window_->isMinimized())) {
        // The normal geometry is the place the window returns to; its frame is as thick as now.
        const QPoint frame = window_->geometry().topLeft() - window_->frameGeometry().topLeft();
        inside = window_->normalGeometry();
        // Example: geometry at (108,231) with its frame at (100,200) gives a frame of (8,31); a
        // normal geometry at (300,300) then gives the corner (292,269).
        corner = inside.topLeft() - frame;
    }
    return WindowPlacement{corner.x(), corner.y(), inside.width(), inside.height()};
}

WindowPlacement QtPositionedWindow::unitsOf(const WindowPlacement& pixels) const {
    // With no widget there is no font to convert by, so the default placement is returned.
    if (!window_) return {};
    const DialogUnits du(window_->font());
    return {du.fromPixelsX(pixels.x), du.fromPixelsY(pixels.y), du.fromPixelsX(pixels.width),
            du.fromPixelsY(pixels.height)};
}

WindowPlacement QtPositionedWindow::placement() const {
    const auto pixels = pixelPlacement();
    // A lost window reads as the default placement, not as an error.
    return pixels ? unitsOf(*pixels) : WindowPlacement{};
}

void QtPositionedWindow::placeInPixels(const WindowPlacement& pixels, bool sized) {
    if (!window_) return;
    // The values are already pixels and are used unconverted; the width and height are applied
    // only when `sized` is set.
    window_->move(pixels.x, pixels.y);
    if (sized) window_->resize(pixels.width, pixels.height);
}

std::optional<WindowPlacement> QtPositionedWindow::visibleArea() const {
    if (!window_) return std::nullopt;
    QRect area;
    if (window_->isWindow()) {
        const QScreen* screen = window_->screen();
        if (screen == nullptr) return std::nullopt;
        // For a window of its own, the screen's available geometry is used, which leaves out areas
        // the desktop reserves.
        area = screen->availableGeometry();
    } else if (const QWidget* parent = window_->parentWidget()) {
        // A child window may use its parent's whole inside; rect() starts at (0,0) in the parent's
        // coordinates.
        area = parent->rect();
    }
    // A child with no parent leaves `area` empty, so it has no visible area, just as a window with
    // no screen has none.
    if (area.isEmpty()) return std::nullopt;
    const DialogUnits du(window_->font());
    return WindowPlacement{du.fromPixelsX(area.x()), du.fromPixelsY(area.y()),
                           du.fromPixelsX(area.width()), du.fromPixelsY(area.height())};
}

void QtPositionedWindow::moveTo(int x, int y) {
    if (!window_) return;
    const DialogUnits du(window_->font());
    // For a window of its own, move() places the frame's corner, which matches the corner that
    // pixelPlacement reports.
    window_->move(du.toPixelsX(x), du.toPixelsY(y));
}

void QtPositionedWindow::resizeTo(int width, int height) {
    if (!window_) return;
    const DialogUnits du(window_->font());
    window_->resize(du.toPixelsX(width), du.toPixelsY(height));
}

void QtPositionedWindow::setMaximized(bool maximized) {
    if (!window_) return;
    if (maximized) {
        // Only the maximised bit is changed, so a minimised flag set at the same time survives.
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    } else {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    }
}

void QtPositionedWindow::setMinimized(bool minimized) {
    if (!window_) return;
    if (minimized) {
        window_->setWindowState(window_->windowState() | Qt::WindowMinimized);
    } else {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    }
}

}  // namespace ntx
