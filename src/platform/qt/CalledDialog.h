#pragma once
// A window that a procedure calls on its own logical thread and waits for (a viewer, a dialog):
// registered with the error manager under its procedure name while it is open, its place
// restored when it opens and saved when it closes, F1 at its help topic, shown not modal
// above its owner (CalledWindow.h), and when it ends the thread's response code set to
// "cancelled", then the caller's completion callback called: from the event loop, never from
// a nested one. Forms, which answer with other response codes, are the update form piece.

#include <QDialog>
#include <functional>
#include <string>

#include "platform/qt/ProcedureWindow.h"
#include "platform/services/WindowContext.h"
#include "platform/store/LogicalThread.h"

namespace ntx {

class CalledDialog : public QDialog {
    Q_OBJECT
  protected:
    CalledDialog(WindowContext& context, LogicalThread& thread, std::string procedure,
                 QWidget* owner, std::function<void()> done);

    // Registers the procedure, restores the place and sets up F1 at `helpTopic`; called
    // once the window is built and has its designed size.
    void openCalled(std::string helpTopic);
    // What the window puts back or closes as it ends, before its caller hears of it.
    virtual void ending() {}

    [[nodiscard]] bool hasEnded() const { return ended_; }
    [[nodiscard]] ProcedureWindow& procedure() { return procedure_; }

  private:
    void end();

    WindowContext& context_;
    LogicalThread& thread_;
    ProcedureWindow procedure_;
    std::function<void()> done_;
    bool ended_ = false;
};

}  // namespace ntx
