#pragma once
// The notification of the birthdays and reminders due soon, as the running program sends it
// and as `natalix --notify` sends it once at log-in (from the autostart entry), without a
// window and without the single-instance rule.

#include <filesystem>
#include <optional>

#include "data/FileAccessSet.h"
#include "platform/qt/services/DesktopNotifications.h"
#include "platform/services/MessageService.h"
#include "upcoming/BirthdayNotice.h"

namespace ntx {

// The notice of who has a birthday from `today` to `days` days on and which reminders fall
// on those days; nothing when nobody and nothing is due. Fails when a file cannot be read.
[[nodiscard]] Result<std::optional<BirthdayNotice>> dueNotice(FileAccessSet& files, Date today,
                                                              int days);
// Shows what the user is to see of dueNotice(): the notices of the files' opens and why the
// notice could not be made, through the files' error manager.
void showDueNoticeFailure(FileAccessSet& files,
                          const Result<std::optional<BirthdayNotice>>& notice);

// Sends the notification for the data and settings in `folder` through `notifications`
// (none when nothing is due). Returns whether it was done: nothing due counts as done; no
// notification service, or files that cannot be read, do not.
[[nodiscard]] bool runNotify(const std::filesystem::path& folder, Date today,
                             DesktopNotifications& notifications, MessageService& messages);

}  // namespace ntx
