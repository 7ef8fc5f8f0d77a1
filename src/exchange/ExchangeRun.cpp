/*
 * Runs a step function in 30 ms slices behind a ProgressWindow. After each slice, the window's
 * percentage is set from the fraction. The end comes either from the slices finishing or from the
 * window's cancel. end() handles both once: it stops the slices, finishes the window, and emits
 * ended later from the event loop. The destructor stops the slices and releases the window if it
 * still exists.
 */
#include "exchange/ExchangeRun.h"

#include <QTimer>
#include <cmath>

namespace ntx {

ExchangeRun::ExchangeRun(WindowContext& context, const char* procedure, const QString& caption,
                         const QString& text, QWidget* owner, QObject* parent)
    : QObject(parent), window_(new ProgressWindow(context, procedure, caption, owner)) {
    window_->setUserString(text);
    window_->setPercent(0);
    connect(window_, &ProgressWindow::cancelRequested, this, [this] { end(true); });
}

ExchangeRun::~ExchangeRun() {
    if (slices_ != nullptr) slices_->stop();
    // window_ is a QPointer, so it is null when the window was already destroyed.
    if (window_) {
        window_->finish();
        window_->deleteLater();
    }
}

void ExchangeRun::start(Step step, Fraction fraction) {
    fraction_ = std::move(fraction);
    slices_ = new TimedSlices(
        [this, step = std::move(step)](std::chrono::steady_clock::time_point deadline) {
            const bool more = step(deadline);
            if (window_ && fraction_)
                window_->setPercent(static_cast<int>(std::floor(fraction_() * 100.0)));
            return more;
        },
        std::chrono::milliseconds(30), this);
    connect(slices_, &TimedSlices::finished, this, [this] { end(false); });
    window_->show();
    slices_->start();
}

// The window goes at once; the receiver hears of the end from the event loop.
void ExchangeRun::end(bool stopped) {
    // Cancel and the end of the slices can both arrive; only the first one counts, so ended is
    // emitted once.
    if (ended_) return;
    ended_ = true;
    if (slices_ != nullptr) slices_->stop();
    if (window_) window_->finish();
    // The timer's context is `this`, so the signal is not emitted if the run is deleted first.
    QTimer::singleShot(0, this, [this, stopped] { emit ended(stopped); });
}

}  // namespace ntx
