#pragma once
// Which addresses the sync talks to. The password goes with every request, so plain http is
// refused unless the server runs on this computer (a loopback address: 127.0.0.0/8 or ::1,
// where nothing crosses a network); https is checked against the system's certificates by
// the network layer, and a certificate it does not trust ends the request.

#include <QUrl>

#include "platform/dav/DavResult.h"

namespace ntx {

// Whether `host` is a loopback address written as one (the name "localhost" is not: what it
// resolves to is up to the system's configuration).
[[nodiscard]] bool isLoopbackAddress(const QString& host);

// Ok for an https address, or an http one to a loopback address; otherwise a Refused error
// whose message says why. An address with a password inside it (https://user:pw@host/) is
// refused too: the password belongs in its own field or file, not in an address that is
// saved, shown and logged.
[[nodiscard]] DavStatus checkDavUrl(const QUrl& url);

}  // namespace ntx
