/*
 * Sends birthday notifications while the program runs: one at start, then a daily one that a
 * once-a-minute timer checks through dailyNoticeDue. lastDaily_ is the state that start and tick
 * share: the day whose daily notice counts as sent. Clicking a notification brings the frame
 * forward and starts the upcoming-birthdays window.
 */
#include "upcoming/BirthdayNotifier.h"

#include "platform/qt/ProcedureWindow.h"
#include "upcoming/BrowseUpcomingBirthdays.h"
#include "upcoming/NotifyCommand.h"
#include "upcoming/ReminderSettings.h"

namespace ntx {
namespace {

constexpr int kLookEveryMs = 60 * 1000;

}  // namespace

bool dailyNoticeDue(Date today, Time now, Time timeOfDay, Date lastDay) {
    return lastDay != today && now >= timeOfDay;
}

BirthdayNotifier::BirthdayNotifier(AppContext& app, ThreadContext& thread, QWidget* frame,
                                   DesktopNotifications& notifications)
    : app_(app), thread_(thread), frame_(frame), notifications_(notifications) {
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, &BirthdayNotifier::tick);
    connect(&notifications_, &DesktopNotifications::activated, this,
            &BirthdayNotifier::showUpcoming);
}

void BirthdayNotifier::start() {
    notify();
    // A start after today's time of day stands for today's daily notification.
    const ReminderSettings settings = ReminderSettings::read(app_.settings);
    // Recording today here keeps the first tick from sending a second notice on the same day.
    if (app_.ui.clock.now() >= settings.timeOfDay) lastDaily_ = app_.ui.clock.today();
    timer_.start();
}

void BirthdayNotifier::tick() {
    // The settings are read again on every tick, so a changed time of day takes effect within a
    // minute.
    const ReminderSettings settings = ReminderSettings::read(app_.settings);
    const Date today = app_.ui.clock.today();
    if (!dailyNoticeDue(today, app_.ui.clock.now(), settings.timeOfDay, lastDaily_)) return;
    lastDaily_ = today;
    notify();
}

void BirthdayNotifier::notify() {
    const ReminderSettings settings = ReminderSettings::read(app_.settings);
    const auto notice = dueNotice(thread_.files(), app_.ui.clock.today(), settings.days);
    showDueNoticeFailure(thread_.files(), notice);
    // Nothing is sent when the files could not be read or nothing is due. The result of send is
    // discarded.
    if (!notice || !notice->has_value()) return;
    (void)notifications_.send(QString::fromStdString((*notice)->summary),
                              QString::fromStdString((*notice)->body));
}

void BirthdayNotifier::showUpcoming() {
    if (frame_ != nullptr) bringToFront(frame_);
    app_.procedures.start(BrowseUpcomingBirthdays::kProcedure);
}

}  // namespace ntx
