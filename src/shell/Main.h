#pragma once
// The main frame: a multiple-document window whose menus and toolbar start every other
// procedure, with this month's counts on its toolbar and the weekday, date and time in its
// status bar. Closing it ends the program.

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "data/AppContext.h"
#include "platform/format/LocaleConventions.h"
#include "platform/qt/ProcedureWindow.h"
#include "shell/MonthCount.h"

namespace ntx {

class SyncService;

class Main : public QMainWindow {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Main";
    // Runs on `thread`, the program's first thread.
    Main(AppContext& app, ThreadContext& thread, QWidget* parent = nullptr);
    ~Main() override;

    // Counts this month's birthdays and reminders, fixes today's date for the run, restores
    // the saved place and shows the frame.
    void open();

    [[nodiscard]] QMdiArea* mdiArea() const { return mdi_; }
    // The program's one sync, a child of the frame.
    [[nodiscard]] SyncService& sync() const { return *sync_; }
    // The timer that ticks once a second while the frame is open: it shows the clock's date
    // and time in the status bar and counts this month again. Open so that tests can run
    // it at once instead of sleeping a second.
    [[nodiscard]] QTimer& statusTimer() { return timer_; }
    // The action of a menu item or toolbar button, by use name without "?".
    [[nodiscard]] QAction* action(const QString& useName) const;
    // Shows GLO:ANYBIRTHDAYS and GLO:ANYREMINDERS on the toolbar.
    void refreshCounts();
    // This month's counts, kept in the shared values the toolbar shows.
    void keepBirthdayCount(const MonthCountResult& count);
    void keepReminderCount(const MonthCountResult& count);
    // Counts this month's reminders again on the reminder list's thread as the list closes.
    void recountReminders(ThreadContext& listThread);
    // Adds a procedure's window as a child window of the frame.
    QMdiSubWindow* addChildWindow(QWidget* window);
    // Every open birthday list shows what was written to the Birthday file since it last
    // read it (a saved form, an import, a sync).
    void showPeopleChanges();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void connectActions();
    void startProcedure(const std::string& name);
    void enableProcedureItems();
    void run(const std::string& useName);
    void tick();
    void updateMaintenance();
    void autoUpdateAges();
    void backupButton();
    void checkForUpdates();
    void editCommand(const char* slot);
    void arrangeIcons();
    void tileChildWindows();
    void makeRoomForBirthdayList();
    void showBackground();
    void contextHelp();

    AppContext& app_;
    ThreadContext& thread_;
    ProcedureWindow procedure_;
    LocaleConventions locale_;
    QMdiArea* mdi_ = nullptr;
    SyncService* sync_ = nullptr;
    // The status bar's zones after its message area: one kept empty, today's weekday and
    // date, the time.
    QLabel* emptyZone_ = nullptr;
    QLabel* dateZone_ = nullptr;
    QLabel* timeZone_ = nullptr;
    QLabel* reminders_ = nullptr;
    QLabel* birthdays_ = nullptr;
    QTimer timer_;
    bool windowsOpen_ = false;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, std::function<void()>> commands_;  // by use name without "?"
    std::map<std::string, std::string> itemProcedures_;      // use name -> procedure
};

}  // namespace ntx
