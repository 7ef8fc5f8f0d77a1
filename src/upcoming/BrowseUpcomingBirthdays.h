#pragma once
// The upcoming birthdays: everyone whose birthday falls from today to some days on (14 unless
// the user asks for other), in date order with the day, the weekday, the name and the age they
// turn, and the reminders of the same days below them. Enter or a double-click on a person
// opens their form; the window reads the files again whenever they change, so it follows
// what other windows and programs write. Only one is open at a time.

#include <QDateTime>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "data/AppContext.h"
#include "data/PersonRecord.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/ProcedureWindow.h"
#include "upcoming/UpcomingBirthdays.h"

class QSpinBox;
class QTableWidget;
class QLabel;

namespace ntx {

class BrowseUpcomingBirthdays : public QWidget {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "BrowseUpcomingBirthdays";
    // The search for people, which "&Find..." starts (and Ctrl+F, the frame's Browse menu).
    static constexpr const char* kFind = "Win_FindPeople";

    // Opens the window as a child window of the frame on a thread of its own, or brings the
    // open one forward. Returns the window (nullptr when the files could not be read).
    static BrowseUpcomingBirthdays* start(AppContext& app, QMdiArea* area);

    BrowseUpcomingBirthdays(AppContext& app, ThreadContext& thread);
    ~BrowseUpcomingBirthdays() override;

    // Reads the files again and shows what they hold now, keeping the highlighted person.
    void reload();
    // Opens the highlighted person's form.
    void openPerson();

    [[nodiscard]] const std::vector<UpcomingBirthday>& birthdays() const { return birthdays_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void fillBirthdays();
    void fillReminders();
    void checkForChanges();
    [[nodiscard]] QDateTime filesWritten() const;

    AppContext& app_;
    ThreadContext& thread_;
    ProcedureWindow procedure_;
    CallerBlock caller_{this, nullptr};
    QSpinBox* days_ = nullptr;
    QTableWidget* people_ = nullptr;
    QTableWidget* reminders_ = nullptr;
    QLabel* heading_ = nullptr;
    QTimer watch_;
    QDateTime written_;
    Date shownToday_ = kNoDate;
    std::vector<UpcomingBirthday> birthdays_;
    std::vector<UpcomingReminder> remindersDue_;
};

}  // namespace ntx
