#pragma once
// Finding people: a text box that finds, as the user types, everyone whose names, e-mail
// addresses or phone numbers contain the text (case and accents ignored, the digits of a
// phone number whatever the spacing), in name order. Enter or a double-click opens the
// person's form. Only one is open at a time; it follows changes to the Birthday file.

#include <QDateTime>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "data/AppContext.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/ProcedureWindow.h"
#include "reminding/PeopleSearch.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace ntx {

class Win_FindPeople : public QWidget {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_FindPeople";
    // The most people listed at once; the count tells how many the text finds in all.
    static constexpr std::size_t kMostShown = 500;

    // Opens the window as a child window of the frame on a thread of its own, or brings the
    // open one forward with its text selected.
    static Win_FindPeople* start(AppContext& app, QMdiArea* area);

    Win_FindPeople(AppContext& app, ThreadContext& thread);
    ~Win_FindPeople() override;

    // Finds the people the text box's text names again (after reading the file anew when
    // it was written since).
    void search();
    // Opens the highlighted person's form.
    void openPerson();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void readPeople();
    [[nodiscard]] QDateTime fileWritten() const;

    AppContext& app_;
    ThreadContext& thread_;
    ProcedureWindow procedure_;
    CallerBlock caller_{this, nullptr};
    QLineEdit* text_ = nullptr;
    QTableWidget* found_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer watch_;
    QDateTime read_;
    PeopleIndex index_;
    std::vector<std::size_t> shown_;
};

}  // namespace ntx
