#pragma once
// The small progress window of long passes over a file (the reports, the age update).

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "platform/services/WindowContext.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ntx {

// The small progress window of long passes (142 x 59 dialog units): a thermometer 0..100
// (objectName "PROGRESS:THERMOMETER" at (15,15,111,12)), a user string ("PROGRESS:USERSTRING" at
// (0,3,141,10), empty at start), the percentage text ("PROGRESS:PCTTEXT" at (0,30,141,10),
// "0% Completed" at start) and a Cancel button ("PROGRESS:CANCEL" at (45,42,50,15)).
//
// It is a window of its own above its parent and not modal: the other windows stay in use
// while a pass runs. Cancel, Esc and the close box do not close it; they ask the pass to
// stop (cancelRequested), and the pass ends the window with close() or finish() once it
// has stopped.
class ProgressWindow : public QDialog {
    Q_OBJECT
  public:
    // Restores its position from the settings under `procedureName` and saves it there when it
    // closes or is destroyed.
    ProgressWindow(WindowContext& context, std::string procedureName,
                   const QString& caption = QStringLiteral("Progress..."),
                   QWidget* parent = nullptr);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setUserString(const QString& text);
    void setPercent(int percent);  // thermometer and "N% Completed"; clamped to 0..100
    void setCancelText(const QString& text);
    [[nodiscard]] int percent() const;

    // Gives the window another size in dialog units, laying the controls out anew at
    // `layout` (a pass that shows more than the standard controls).
    struct Layout {
        QSize size{142, 59};
        QRect userString{0, 3, 141, 10};
        QRect thermometer{15, 15, 111, 12};
        QRect percentText{0, 30, 141, 10};
        QRect cancel{45, 42, 50, 15};
    };
    void arrange(const Layout& layout);
    // Adds a text at `units` named `name` (the field a pass shows per record).
    QLabel* addField(const QString& name, QRect units);
    // Restores the saved position again (after a change of font or size).
    void restorePosition();
    [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

    // Saves the position now (the pass's closing order asks for it before the window hides).
    void savePosition();
    // Saves the position and closes the window: the pass has stopped.
    void finish();
    // The same for a pass that ends its window the usual way. (QWidget::close() would
    // reach the window as its close box does, which asks to cancel.)
    bool close() {
        finish();
        return true;
    }

  signals:
    void cancelRequested();  // Cancel, Esc or the window's close box

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void place(QWidget* control, QRect units) const;

    WindowContext& context_;
    std::string procedureName_;
    QLabel* userString_;
    QProgressBar* thermometer_;
    QLabel* percentText_;
    QPushButton* cancel_;
    bool positionSaved_ = true;
};

}  // namespace ntx
