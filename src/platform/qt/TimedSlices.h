#pragma once
// Long passes run in short slices from the event loop, so no window freezes while they run.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace ntx {

// Runs `slice` from the event loop again and again until it returns false or stop() is called.
// Each call works until `deadline` (budget after it started) and returns; so every window stays
// responsive and Cancel is seen between slices.
class TimedSlices : public QObject {
    Q_OBJECT
  public:
    using Slice = std::function<bool(std::chrono::steady_clock::time_point deadline)>;
    explicit TimedSlices(Slice slice,
                         std::chrono::milliseconds budget = std::chrono::milliseconds(30),
                         QObject* parent = nullptr);
    void start();
    void stop();
    [[nodiscard]] bool running() const;

  signals:
    void finished();  // when slice returned false; not after stop()

  private:
    void runOne();

    Slice slice_;
    std::chrono::milliseconds budget_;
    QTimer timer_;
    bool running_ = false;
};

}  // namespace ntx
