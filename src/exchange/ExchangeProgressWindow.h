#pragma once
// The progress of a long export or import: a small window with what is being done, a bar
// and a Stop button. The pass runs on the user-interface thread and tells its progress
// through progress(); the window lets the desktop paint and answer the Stop button then,
// and keeps every other window of the program from taking input meanwhile.

#include <QDialog>

#include "exchange/ExchangeFormat.h"

class QLabel;
class QProgressBar;

namespace ntx {

class ExchangeProgressWindow : public QDialog {
    Q_OBJECT
  public:
    ExchangeProgressWindow(const QString& title, const QString& text, QWidget* owner);

    // The callback for the pass: shows `fraction` and answers false once Stop was pressed.
    [[nodiscard]] ExchangeProgress progress();
    [[nodiscard]] bool stopped() const { return stopped_; }

  private:
    bool tell(double fraction);

    QProgressBar* bar_ = nullptr;
    bool stopped_ = false;
};

}  // namespace ntx
