#pragma once
// Where the sync finds the account's password, first found first: the file named with
// "--password-file" (its first line), the environment variable NATALIX_SYNC_PASSWORD, the
// desktop's keyring. The settings file never holds it.

#include <QString>
#include <functional>

#include "platform/base/Result.h"

namespace ntx {

inline constexpr const char* kSyncPasswordVariable = "NATALIX_SYNC_PASSWORD";

// Reads the keyring entry `key` (readKeyringPassword, or a stand-in in tests).
using KeyringReader = std::function<Result<QString>(const QString& key)>;

// The password from `passwordFile` when it is not empty, else from the environment, else
// from the keyring entry `keyringKey`. A failure says which source failed and why.
[[nodiscard]] Result<QString> findSyncPassword(const QString& passwordFile,
                                               const QString& keyringKey,
                                               const KeyringReader& keyring);

// A warning when `file` can be read by its group or by others (a password shared with every
// user of the computer); empty when only its owner can read it, or it cannot be read at all.
[[nodiscard]] QString passwordFileWarning(const QString& file);

// The first line of `file` without its line end; an unreadable, empty or oversized file (a
// password file is a line, not a document) is a failure.
[[nodiscard]] Result<QString> readPasswordFile(const QString& file);

}  // namespace ntx
