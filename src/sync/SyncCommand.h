#pragma once
// The command line of the sync: run in the data folder, without a window and without the
// single-instance rule, it syncs the people with the account's address book and prints one
// summary line per direction.
//
//   natalix --sync [URL --user NAME] [--password-file FILE]
// With URL and NAME the account is saved in the settings file once the sync succeeded (the
// password never is); without them the saved account is used. The password comes from the
// file, the environment variable NATALIX_SYNC_PASSWORD or the desktop's keyring.

#include <QString>
#include <filesystem>

#include "platform/services/MessageService.h"

namespace ntx {

struct SyncRequest {
    QString url;  // empty: the saved account
    QString user;
    QString passwordFile;
};

// Syncs and prints the summary (to standard output; the reason of a failure to standard
// error). Returns whether the sync succeeded. Needs a Qt application object.
[[nodiscard]] bool runSync(const std::filesystem::path& folder, const SyncRequest& request,
                           MessageService& messages);

}  // namespace ntx
