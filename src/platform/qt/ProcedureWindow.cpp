#include "platform/qt/ProcedureWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtPositionedWindow.h"
#include "platform/settings/WindowPosition.h"

namespace ntx {

ProcedureWindow::ProcedureWindow(std::string name, LogicalThread& thread, SettingsStore& settings,
                                 QWidget* window, bool resizable)
    : name_(std::move(name)),
      thread_(thread),
      settings_(settings),
      window_(window),
      resizable_(resizable) {}

void ProcedureWindow::setSizeLimits(QSize minimumUnits, QSize maximumUnits) {
    if (!window_) return;
    // The units are those of the procedure's own font: a child window of the frame has the
    // frame's font, its contents the procedure's.
    const auto* child = qobject_cast<const QMdiSubWindow*>(window_.data());
    const DialogUnits du(child != nullptr && child->widget() != nullptr ? child->widget()->font()
                                                                        : window_->font());
    if (minimumUnits.isValid() && !minimumUnits.isEmpty())
        window_->setMinimumSize(du.toPixels(minimumUnits));
    if (maximumUnits.isValid() && !maximumUnits.isEmpty())
        window_->setMaximumSize(du.toPixels(maximumUnits));
}

std::uint8_t ProcedureWindow::open() {
    thread_.errors().registerProcedure(name_);
    const std::uint8_t request = thread_.takeRequest();
    if (window_) {
        QtPositionedWindow positioned(window_, resizable_);
        fetchWindowPosition(settings_, name_, positioned);
    }
    opened_ = true;
    return request;
}

void ProcedureWindow::close() {
    if (!opened_) return;
    opened_ = false;
    if (window_) {
        const QtPositionedWindow positioned(window_, resizable_);
        // A place that cannot be saved is let pass: the window opens at its designed place next
        // time.
        (void)updateWindowPosition(settings_, name_, positioned);
    }
    thread_.errors().unregisterProcedure();
}

void bringToFront(QWidget* window) {
    if (window == nullptr) return;
    if (window->isMinimized()) window->showNormal();
    if (auto* child = qobject_cast<QMdiSubWindow*>(window); child && child->mdiArea()) {
        child->mdiArea()->setActiveSubWindow(child);
    }
    window->raise();
    window->activateWindow();
}

}  // namespace ntx
