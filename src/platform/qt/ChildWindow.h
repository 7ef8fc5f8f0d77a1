#pragma once
// The frame's child windows of which only one of a kind is open at a time (the lists, the
// upcoming birthdays, the search for people): opening one again brings the open one forward.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

#include "platform/qt/ProcedureWindow.h"

namespace ntx {

// Puts `window` into `area` as a child window that is deleted when it closes; not yet shown.
QMdiSubWindow* addChildWindow(QMdiArea* area, QWidget* window);

// Opens the one window of type W in `area`, or brings the open one, kept in `instance`,
// forward and calls `raised` with it. A new window is made as W(app, thread) on a new logical
// thread of `app` and added to the area; `opened` then opens and shows it, or returns false
// (after saying why), and the child window closes again. Returns the window; nullptr when it
// did not open.
template <class W, class Context>
W* openChildWindow(Context& app, QMdiArea* area, QPointer<W>& instance,
                   const std::function<void(W&)>& raised,
                   const std::function<bool(W&, QMdiSubWindow&)>& opened) {
    if (instance) {
        bringToFront(instance->parentWidget());
        if (raised) raised(*instance);
        return instance;
    }
    auto& thread = app.threads.start();
    auto* window = new W(app, thread);
    QMdiSubWindow* child = addChildWindow(area, window);
    if (!opened(*window, *child)) {
        child->close();
        return nullptr;
    }
    instance = window;
    return window;
}

}  // namespace ntx
