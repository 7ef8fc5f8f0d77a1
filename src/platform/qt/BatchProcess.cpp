/*
 * Runs a procedure's Steps over every record that a View delivers, in slices that TimedSlices
 * calls from the event loop, each with a deadline. start counts the view and switches the file's
 * error manager to collecting. slice reads records into the file buffer until the view ends, a
 * step fails, the per-slice limit is reached or the deadline passes. Every way out goes through
 * end, which runs only once: it takes the collected errors, restores the earlier collecting state
 * and emits finished.
 */
#include "platform/qt/BatchProcess.h"

#include <QLabel>

namespace ntx {

BatchProcess::BatchProcess(FileAccessManager& file, ViewOptions options, ProgressWindow& window,
                           Steps steps, std::chrono::milliseconds budget, QObject* parent)
    : QObject(parent),
      file_(file),
      view_(file, std::move(options)),
      window_(&window),
      steps_(std::move(steps)),
      slices_([this](auto deadline) { return slice(deadline); }, budget) {
    // Cancel and normal completion both go through end; ended_ makes whichever comes second do
    // nothing.
    connect(&window, &ProgressWindow::cancelRequested, this,
            [this] { end(BatchOutcome::Cancelled); });
    connect(&slices_, &TimedSlices::finished, this, [this] { end(BatchOutcome::Completed); });
}

BatchProcess::~BatchProcess() {
    // A process destroyed before end still puts back the collecting state saved in start.
    if (!ended_) file_.errors().setCollecting(wasCollecting_);
}

void BatchProcess::showField(QLabel* label, int field) {
    fieldLabel_ = label;
    field_ = field;
}

void BatchProcess::start() {
    // A selection that cannot be read is shown before the pass starts keeping its errors.
    if (!view_.isValid()) file_.errors().show(view_.filterFailure());
    // Saved before collecting is switched on, so that end and the destructor can restore it.
    wasCollecting_ = file_.errors().collecting();
    file_.errors().setCollecting(true);
    file_.errors().clearError();
    const Result<std::int64_t> count = view_.count();
    total_ = count.valueOr(0);
    if (window_) window_->setPercent(0);
    if (!view_.isValid() || !count.ok()) {
        // Queued, so finished arrives from the event loop after start has returned, as it does for
        // the other outcomes.
        QMetaObject::invokeMethod(
            this, [this] { end(BatchOutcome::Stopped); }, Qt::QueuedConnection);
        return;
    }
    slices_.start();
}

bool BatchProcess::slice(std::chrono::steady_clock::time_point deadline) {
    if (steps_.beginSlice && !steps_.beginSlice()) {
        QMetaObject::invokeMethod(
            this, [this] { end(BatchOutcome::Stopped); }, Qt::QueuedConnection);
        slices_.stop();
        return false;
    }
    bool more = true;
    bool failed = false;
    int inSlice = 0;
    do {
        if (!view_.next()) {
            more = false;
            // A false next() means either the end of the view or a failed read; the last error
            // tells them apart, and it was cleared in start.
            failed = file_.errors().lastError() != ErrorCode::None;
            break;
        }
        ++processed_;
        if (!steps_.record(file_.buffer())) {
            more = false;
            failed = true;
        }
    } while (more && (sliceLimit_ == 0 || ++inSlice < sliceLimit_) &&
             std::chrono::steady_clock::now() < deadline);
    if (steps_.endSlice && !steps_.endSlice()) failed = true;
    showProgress();
    if (failed) {
        // Ended from the event loop: the receiver may delete this object.
        slices_.stop();
        QMetaObject::invokeMethod(
            this, [this] { end(BatchOutcome::Stopped); }, Qt::QueuedConnection);
        return false;
    }
    return more;
}

void BatchProcess::showProgress() {
    if (!window_) return;
    // For example, 150 of 600 records shows 25. An empty view, with total 0, shows 100.
    const auto percent = total_ > 0 ? static_cast<int>(processed_ * 100 / total_) : 100;
    window_->setPercent(percent);
    if (fieldLabel_ && field_ >= 0)
        fieldLabel_->setText(QString::fromStdString(file_.buffer().text(field_)));
}

void BatchProcess::end(BatchOutcome outcome) {
    if (ended_) return;
    ended_ = true;
    slices_.stop();
    // The errors are taken before finished is emitted, so a receiver can read errors() in its
    // handler.
    errors_ = file_.errors().takeCollected();
    file_.errors().setCollecting(wasCollecting_);
    emit finished(outcome);
}

}  // namespace ntx
