/*
 * Checks an address before any request goes to it: that it is valid, that it holds no password,
 * and its scheme, with plain http let through only for a host written as a loopback IP. Each
 * refusal is a DavError of kind Refused whose message quotes the address with its user info
 * removed.
 */
#include "platform/dav/DavUrlPolicy.h"

#include <QHostAddress>

namespace ntx {

bool isLoopbackAddress(const QString& host) {
    QHostAddress address;
    // QUrl gives IPv6 hosts without their brackets.
    return address.setAddress(host) && address.isLoopback();
}

DavStatus checkDavUrl(const QUrl& url) {
    // User info is stripped from the shown form, so a refusal message never repeats a typed
    // password.
    const QString shown = url.toString(QUrl::RemoveUserInfo);
    if (!url.isValid() || url.host().isEmpty())
        return DavError{DavProblem::Refused,
                        QStringLiteral("\"%1\" is not a server address.").arg(shown)};
    if (!url.password().isEmpty())
        return DavError{DavProblem::Refused,
                        QStringLiteral("The address %1 has a password inside it: enter the address "
                                       "without it and give the password on its own.")
                            .arg(shown)};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return {};
    if (scheme == QLatin1String("http")) {
        if (isLoopbackAddress(url.host())) return {};
        return DavError{
            DavProblem::Refused,
            QStringLiteral("%1 uses plain http: the password and the contacts would cross the "
                           "network unencrypted. Use an https address; plain http is only "
                           "allowed to a server on this computer (127.0.0.1 or ::1).")
                .arg(shown)};
    }
    return DavError{DavProblem::Refused,
                    QStringLiteral("%1 is not an http or https address.").arg(shown)};
}

}  // namespace ntx
