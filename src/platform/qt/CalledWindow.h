#pragma once
// A window called from another on the caller's thread (an entry form or a viewer called
// from a list) blocks only its caller, never the frame: the caller takes no input while the
// called window is open, the called window is a window of its own kept above the frame and
// not modal, so the frame's menus and the other list stay in use and two called windows
// close in any order. When the called window closes, the caller takes input again and its
// window gets the focus back.

#include <QPointer>
#include <QWidget>

namespace ntx {

// Shows a called window: not modal, in front, active. The window must have the caller (or
// one of its controls) as its parent, which keeps it above the caller's window.
void showCalledWindow(QWidget* window);

// The caller's side: block() when a called window opens, release() when it has closed.
class CallerBlock {
  public:
    // `caller` takes no input while blocked; `focus` (in the caller) gets the focus back.
    explicit CallerBlock(QWidget* caller, QWidget* focus = nullptr)
        : caller_(caller), focus_(focus) {}

    void block();
    void release();
    [[nodiscard]] bool isBlocked() const { return blocked_; }

  private:
    QPointer<QWidget> caller_;
    QPointer<QWidget> focus_;
    bool blocked_ = false;
};

// Makes the window holding `control` the active one (bringing a child window of the frame
// to the front of its area) and puts the focus into `control`.
void giveFocusBack(QWidget* control);

}  // namespace ntx

namespace ntx {

// Places a window of its own that is about to be shown wholly on the screen of `asker`
// (the window it is shown for; may be null), beside it: on its right when there is room
// there, else on its left, else where it covers it least. The window is made smaller when
// the screen is smaller than it.
void placeBeside(QWidget* window, const QWidget* asker);

}  // namespace ntx
