#include "platform/qt/TimedSlices.h"

namespace ntx {

TimedSlices::TimedSlices(Slice slice, std::chrono::milliseconds budget, QObject* parent)
    : QObject(parent), slice_(std::move(slice)), budget_(budget) {
    // A zero interval fires once the events waiting meanwhile (input, painting) are handled.
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &TimedSlices::runOne);
}

void TimedSlices::start() {
    running_ = true;
    timer_.start();
}

void TimedSlices::stop() {
    running_ = false;
    timer_.stop();
}

bool TimedSlices::running() const {
    return running_;
}

void TimedSlices::runOne() {
    if (!running_) return;
    const bool more = slice_(std::chrono::steady_clock::now() + budget_);
    // The slice may have stopped the run itself; then nothing more is said.
    if (!running_) return;
    if (more) {
        timer_.start();
        return;
    }
    running_ = false;
    emit finished();
}

}  // namespace ntx
