/*
 * Builds the due notice from the birthday and reminder files and sends it, for the running program
 * and for a one-off run on a data folder. dueNotice does the reading and showDueNoticeFailure
 * reports the outcome. runNotify sets up a thread of its own around both.
 */
#include "upcoming/NotifyCommand.h"

#include "data/ThreadContext.h"
#include "platform/settings/SettingsStore.h"
#include "upcoming/ReminderSettings.h"

namespace ntx {

Result<std::optional<BirthdayNotice>> dueNotice(FileAccessSet& files, Date today, int days) {
    const auto people = readUpcomingBirthdays(files.birthdays(), today, days);
    // When the birthdays fail, the reminders are not read and that first failure is returned.
    if (!people) return people.failure();
    const auto reminders = readUpcomingReminders(files.reminders(), today, days);
    if (!reminders) return reminders.failure();
    return birthdayNotice(*people, *reminders, today, days);
}

void showDueNoticeFailure(FileAccessSet& files,
                          const Result<std::optional<BirthdayNotice>>& notice) {
    showFileOutcome(files.birthdays());
    // A failure from either file is reported through the reminders' manager.
    showFileOutcome(files.reminders(), notice.ok() ? nullptr : &notice.failure());
}

bool runNotify(const std::filesystem::path& folder, Date today, DesktopNotifications& notifications,
               MessageService& messages) {
    // Read only: the settings file is never written by this run.
    SettingsStore settings;
    settings.open(folder / std::string(kSettingsFileName));
    const ReminderSettings wanted = ReminderSettings::read(settings);
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    const auto notice = dueNotice(thread.files(), today, wanted.days);
    showDueNoticeFailure(thread.files(), notice);
    // With nothing due, done stays true from the successful read; the send's result counts only
    // when a notice is due.
    bool done = notice.ok();
    if (notice && notice->has_value())
        done = notifications.send(QString::fromStdString((*notice)->summary),
                                  QString::fromStdString((*notice)->body));
    // The thread is ended whether or not the send worked.
    threads.end(thread.number());
    return done;
}

}  // namespace ntx
