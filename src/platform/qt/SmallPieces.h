#pragma once
// Small pieces that many windows use: the wait cursor while something takes a moment, and
// grey labels and controls.

#include <QApplication>
#include <QLabel>
#include <QString>

namespace ntx {

// Shows the wait cursor for as long as it lives.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Gives a control's text the windows' grey.
void makeGrey(QWidget* control);
// A label in grey, named `name` when one is given.
[[nodiscard]] QLabel* greyLabel(const QString& text, QWidget* parent, const QString& name = {});

}  // namespace ntx
