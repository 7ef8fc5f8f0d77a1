#pragma once
// The month dialog of the selected-month reports: twelve radio buttons that set GLO:RPTMONTH
// at once. "&Print" and "&Cancel" both close it the same way, so the report always goes on,
// with the month last chosen. The first time, today's month is offered; afterwards the month
// last chosen, until the program ends.

#include "data/AppContext.h"
#include "platform/qt/CalledDialog.h"

class QButtonGroup;

namespace ntx {

class ThreadContext;

class Win_SelectMonth : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_SelectMonth";
    // Called on the report's thread; opens above `owner` and returns at once; `done` is
    // called from the event loop when the dialog has closed.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    std::function<void()> done);

  private:
    Win_SelectMonth(AppContext& app, ThreadContext& thread, QWidget* owner,
                    std::function<void()> done);
    void build();

    AppContext& app_;
};

}  // namespace ntx
