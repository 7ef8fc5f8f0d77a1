#pragma once
// A pass over a view of a record file in slices driven from the event loop, shown in a
// progress window: the share of the records done as the thermometer and "N% Completed",
// one field of the record in hand, and Cancel, which stops the pass between slices.
//
// Store errors during the pass are collected by the thread's error manager instead of
// being shown one by one from inside a slice; the procedure gets them with the outcome and
// shows them as it words them.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/qt/ProgressWindow.h"
#include "platform/qt/TimedSlices.h"
#include "platform/store/View.h"

class QLabel;

namespace ntx {

enum class BatchOutcome {
    Completed,  // the view was read to its end
    Cancelled,  // the user cancelled
    Stopped,    // a step or a read failed, or a step asked to stop
};

class BatchProcess : public QObject {
    Q_OBJECT
  public:
    struct Steps {
        // Before the first record of each slice; false stops the pass. Optional.
        std::function<bool()> beginSlice;
        // Each record the view delivers, in the file's record buffer; false stops the pass.
        std::function<bool(RecordBuffer&)> record;
        // After the last record of each slice, also of one that a failed record step ends
        // (Cancel comes between slices); false stops the pass. Optional.
        std::function<bool()> endSlice;
    };

    // `file` must be open and stay so for the whole pass; `window` must outlive the pass.
    BatchProcess(FileAccessManager& file, ViewOptions options, ProgressWindow& window, Steps steps,
                 std::chrono::milliseconds budget = std::chrono::milliseconds(30),
                 QObject* parent = nullptr);
    ~BatchProcess() override;
    BatchProcess(const BatchProcess&) = delete;
    BatchProcess& operator=(const BatchProcess&) = delete;

    // Shows `field` of the record in hand in `label` after each slice.
    void showField(QLabel* label, int field);
    // Ends each slice after at most `records` records as well (0: the time budget alone),
    // which bounds the work a slice's transaction holds.
    void setSliceLimit(int records) { sliceLimit_ = records; }

    // Counts the view, shows 0% and starts the slices; finished() follows from the event loop.
    void start();

    [[nodiscard]] std::int64_t total() const { return total_; }
    [[nodiscard]] std::int64_t processed() const { return processed_; }
    [[nodiscard]] bool running() const { return slices_.running(); }
    // The errors collected during the pass, oldest first.
    [[nodiscard]] const std::vector<ErrorRecord>& errors() const { return errors_; }

  signals:
    // Once per pass, from the event loop (never from inside a slice), so the receiver may
    // delete the process and its window.
    void finished(BatchOutcome outcome);

  private:
    bool slice(std::chrono::steady_clock::time_point deadline);
    void showProgress();
    void end(BatchOutcome outcome);

    FileAccessManager& file_;
    View view_;
    QPointer<ProgressWindow> window_;
    Steps steps_;
    TimedSlices slices_;
    QPointer<QLabel> fieldLabel_;
    int field_ = -1;
    int sliceLimit_ = 0;
    std::int64_t total_ = 0;
    std::int64_t processed_ = 0;
    bool wasCollecting_ = false;
    bool ended_ = false;
    std::vector<ErrorRecord> errors_;
};

}  // namespace ntx
