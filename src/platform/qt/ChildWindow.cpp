/*
 * Adds a widget to an MDI area as a sub-window with WA_DeleteOnClose set, so closing it deletes
 * it; the sub-window is returned not yet shown.
 */
#include "platform/qt/ChildWindow.h"

namespace ntx {

QMdiSubWindow* addChildWindow(QMdiArea* area, QWidget* window) {
    QMdiSubWindow* child = area->addSubWindow(window);
    child->setAttribute(Qt::WA_DeleteOnClose);
    return child;
}

}  // namespace ntx
