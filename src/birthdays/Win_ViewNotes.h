#pragma once
// The notes viewer: the long notes of the person in the thread's Birthday record buffer in a
// larger, resizable window, with a button that prints that person's birthday book page.
// Nothing typed into the notes is saved, and the record buffer is left as it was found.

#include <QDialog>
#include <functional>
#include <string>

#include "data/AppContext.h"
#include "platform/qt/CalledDialog.h"
#include "platform/qt/CalledWindow.h"

class QPlainTextEdit;

namespace ntx {

// The report that the print buttons of the birthday list and of this viewer start on their
// thread: the birthday book page of the person in the thread's Birthday record buffer, the
// shown photo path set for it.

class Win_ViewNotes : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_ViewNotes";
    // Called on the caller's thread with the person in the thread's Birthday record buffer.
    // Opens the viewer above `owner`, not modal (see CalledWindow.h), and returns at once; `done`
    // is called from the event loop when the viewer has closed, with the thread's response code
    // cancelled.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    std::function<void()> done);

  private:
    Win_ViewNotes(AppContext& app, ThreadContext& thread, QWidget* owner,
                  std::function<void()> done);
    void build();
    void print();
    void ending() override;

    AppContext& app_;
    ThreadContext& thread_;
    QPlainTextEdit* notes_ = nullptr;
    // The notes as the buffer held them, put back if printing took the typed text along.
    std::string bufferNotes_;
    bool openedFile_ = false;
    CallerBlock caller_{this, nullptr};  // while the page it asked for is being printed
};

}  // namespace ntx
