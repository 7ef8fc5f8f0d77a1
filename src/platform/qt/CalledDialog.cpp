/*
 * Runs a called dialog from opening to end. openCalled registers its procedure, restores its
 * place, sets up help and connects the dialog's finished signal to end. end runs the ending hook,
 * saves the place, sets the thread's response code to RequestCancelled, schedules deletion and
 * then calls the caller's callback.
 */
#include "platform/qt/CalledDialog.h"

#include "platform/qt/WindowHelp.h"

namespace ntx {

CalledDialog::CalledDialog(WindowContext& context, LogicalThread& thread, std::string procedure,
                           QWidget* owner, std::function<void()> done)
    : QDialog(owner),
      context_(context),
      thread_(thread),
      procedure_(std::move(procedure), thread, context.settings, this, true),
      done_(std::move(done)) {
    setObjectName(QString::fromStdString(procedure_.name()));
}

void CalledDialog::openCalled(std::string helpTopic) {
    procedure_.open();
    setUpWindowHelp(this, context_.ui.help, std::move(helpTopic));
    connect(this, &QDialog::finished, this, &CalledDialog::end);
}

void CalledDialog::end() {
    // A second finished signal, or one that comes while done is still running, returns here
    // without touching the thread again.
    if (ended_) return;
    ended_ = true;
    ending();
    procedure_.close();
    thread_.responseCode = RequestCancelled;
    // The deletion is only scheduled, so the object still exists while done runs below.
    deleteLater();
    // The caller may close its own window from `done`, taking this one with it.
    const std::function<void()> done = std::move(done_);
    if (done) done();
}

}  // namespace ntx
