#pragma once
// The sync password in the desktop's keyring (the Secret Service on a Linux desktop, the
// system's own store elsewhere), never in a file of ours. Each call waits for the keyring's
// answer in a local event loop, so it belongs to a thread with a Qt event dispatcher. The
// keyring never falls back on storing the password unencrypted.

#include <QString>
#include <QUrl>

#include "platform/base/Result.h"

namespace ntx {

// The keyring entry of the account `user` at `url`.
[[nodiscard]] QString syncPasswordKey(const QUrl& url, const QString& user);

// The password kept under `key`; a failure says whether there is none or no keyring.
[[nodiscard]] Result<QString> readKeyringPassword(const QString& key);
[[nodiscard]] Status saveKeyringPassword(const QString& key, const QString& password);
// Forgetting a password that is not there is no failure.
[[nodiscard]] Status forgetKeyringPassword(const QString& key);

}  // namespace ntx
