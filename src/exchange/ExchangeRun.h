#pragma once
// A long export or import pass run from the event loop in short slices behind the shared
// progress window: the window shows the share done, and its Cancel stops the pass between
// two slices. Nothing is modal, so every other window stays in use while the pass runs.

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

#include "platform/qt/ProgressWindow.h"
#include "platform/qt/TimedSlices.h"
#include "platform/services/WindowContext.h"

namespace ntx {

class ExchangeRun : public QObject {
    Q_OBJECT
  public:
    using Step = std::function<bool(std::chrono::steady_clock::time_point deadline)>;
    using Fraction = std::function<double()>;

    // The progress window opens above `owner` with `caption` and `text`, at the place kept
    // under `procedure` in the settings.
    ExchangeRun(WindowContext& context, const char* procedure, const QString& caption,
                const QString& text, QWidget* owner, QObject* parent = nullptr);
    ~ExchangeRun() override;
    ExchangeRun(const ExchangeRun&) = delete;
    ExchangeRun& operator=(const ExchangeRun&) = delete;

    // Runs `step` in slices of 30 ms until it returns false, showing `fraction` after each.
    void start(Step step, Fraction fraction);
    [[nodiscard]] ProgressWindow* window() const { return window_; }

  signals:
    // Once, from the event loop: the step returned false, or Cancel was pressed (`stopped`).
    // The receiver may end the run with deleteLater().
    void ended(bool stopped);

  private:
    void end(bool stopped);

    QPointer<ProgressWindow> window_;
    TimedSlices* slices_ = nullptr;
    Fraction fraction_;
    bool ended_ = false;
};

}  // namespace ntx
