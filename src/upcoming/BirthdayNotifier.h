#pragma once
// The birthday notifications of the running program: one when it starts, and one each day
// at the time of day the user set (looked at every minute, so a change of the settings, a
// new day or a computer waking from sleep are taken as they come). Clicking a notification,
// where the service offers it, brings the frame forward with the upcoming birthdays.

#include <QObject>
#include <QTimer>

#include "data/AppContext.h"
#include "platform/qt/services/DesktopNotifications.h"

namespace ntx {

// Whether the daily notification is due at `now` on `today`: the time of day has come and no
// daily notification was sent on `today` yet (`lastDay`).
[[nodiscard]] bool dailyNoticeDue(Date today, Time now, Time timeOfDay, Date lastDay);

class BirthdayNotifier : public QObject {
    Q_OBJECT
  public:
    // Reads the files on `thread` (the frame's); `frame` is brought forward on a click.
    BirthdayNotifier(AppContext& app, ThreadContext& thread, QWidget* frame,
                     DesktopNotifications& notifications);

    // Sends the start-up notification (when anything is due) and starts the daily one.
    void start();
    // Looks whether the daily notification is due, and sends it.
    void tick();

  private:
    void notify();
    void showUpcoming();

    AppContext& app_;
    ThreadContext& thread_;
    QWidget* frame_;
    DesktopNotifications& notifications_;
    QTimer timer_;
    Date lastDaily_ = kNoDate;
};

}  // namespace ntx
