#pragma once
// Waiting in window tests: a test waits for the condition it needs (a window gone, a run
// ended, a message shown), never for a fixed time. The event loop runs meanwhile, with its
// timers, posted events and deferred deletions, and the wait ends as soon as the condition
// holds.

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <utility>

namespace ntx::test {

// How long a condition may take before the wait gives up. Generous: a wait that succeeds
// ends at once, and a slow machine (or a sanitizer build) must not turn into a failure.
inline constexpr int kPatienceMs = 20000;

// Runs the event loop until `done()` holds; false when it still does not after `timeoutMs`.
// When it holds from the start, no event is processed.
template <class Condition>
[[nodiscard]] bool waitUntil(Condition&& done, int timeoutMs = kPatienceMs) {
    return QTest::qWaitFor(std::forward<Condition>(done), timeoutMs);
}

// Runs `act` once from the event loop as soon as `ready()` holds: for a test that must act
// inside a modal window's own loop (answer a dialog that a click opened), where its own code
// does not run until the window has closed. Looked at every few milliseconds until it has run
// or `timeoutMs` has passed; then it is given up, and a modal window still open is closed so
// that the test goes on to fail its own checks rather than hang.
template <class Ready, class Act>
void whenReady(Ready ready, Act act, int timeoutMs = kPatienceMs) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, deadline, ready = std::move(ready), act = std::move(act)]() mutable {
                         if (ready()) {
                             poll->stop();
                             poll->deleteLater();
                             act();
                         } else if (deadline.hasExpired()) {
                             poll->stop();
                             poll->deleteLater();
                             if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                         }
                     });
    poll->start();
}

}  // namespace ntx::test
