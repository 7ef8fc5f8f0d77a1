#pragma once
// UpdateAges: brings the stored age and as-at date of every person up to today, on a
// logical thread of its own, in a small progress window that stays out of the way of the
// other windows. A safety copy "BDAYCopy.tps" of the Birthday file is made first.

#include <QObject>
#include <QPointer>
#include <memory>

#include "data/AppContext.h"
#include "maintenance/AgeUpdate.h"
#include "platform/qt/BatchProcess.h"
#include "platform/qt/ProgressWindow.h"

namespace ntx {

class UpdateAges : public QObject {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "UpdateAges";
    // Starts the update on a new logical thread; its progress window stands above `frame`.
    // The run ends by itself (its messages, the thread's end).
    static void start(AppContext& app, QWidget* frame);

    // The run's progress window while it is open (tests drive its Cancel button).
    [[nodiscard]] ProgressWindow* window() const { return window_; }

  private:
    UpdateAges(AppContext& app, ThreadContext& thread, QWidget* frame);
    ~UpdateAges() override;

    // Registration, safety copy, file open and the empty-file check; false when the run
    // ended there.
    bool open();
    void openWindow();
    bool writeRecord(const RecordBuffer& person);
    void finish(BatchOutcome outcome);
    void showErrors();
    void end();

    AppContext& app_;
    ThreadContext& thread_;
    QPointer<QWidget> frame_;
    bool fileOpen_ = false;
    QPointer<ProgressWindow> window_;
    std::unique_ptr<AgeWriter> writer_;
    std::unique_ptr<BatchProcess> process_;
};

}  // namespace ntx
