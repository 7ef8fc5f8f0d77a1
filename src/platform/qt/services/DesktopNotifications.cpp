/*
 * Sends one notification at a time over the session bus. Each send first asks the service for its
 * capabilities, then calls Notify with the id of the previous notification so the service replaces
 * it, and keeps the id the service returns. The first time the service offers actions, the object
 * subscribes to ActionInvoked and turns clicks on that last notification into activated(). Each
 * failure writes one line to standard error and returns false, and nothing is retried.
 */
#include "platform/qt/services/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QVariantMap>
#include <cstdio>

namespace ntx {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A service that does not answer within this time is taken as none.
constexpr int kCallTimeoutMs = 5000;

void sayOnConsole(const QString& why) {
    std::fprintf(stderr, "Natalix: no desktop notification was shown: %s\n",
                 why.toLocal8Bit().constData());
}

// Text as the service shows it: where it reads markup, the signs of markup are escaped.
QString bodyText(const QString& body, const QStringList& capabilities) {
    // Where the service reads markup, escaping keeps a body such as "a < b" shown as typed instead
    // of being read as a tag.
    return capabilities.contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
}

}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {}

bool DesktopNotifications::send(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        sayOnConsole(QStringLiteral("there is no session bus."));
        return false;
    }
    QDBusInterface service(kService, kPath, kService, bus);
    service.setTimeout(kCallTimeoutMs);
    // A missing service, or one that does not answer within kCallTimeoutMs, makes this reply
    // invalid, and no notification is sent.
    const QDBusReply<QStringList> capabilities = service.call(QStringLiteral("GetCapabilities"));
    if (!capabilities.isValid()) {
        sayOnConsole(capabilities.error().message());
        return false;
    }
    const bool actions = capabilities.value().contains(QStringLiteral("actions"));
    // Actions are pairs of key and label; the key "default" is the one the service invokes when
    // the notification itself is clicked.
    const QStringList actionList =
        actions ? QStringList{QStringLiteral("default"), QStringLiteral("Show upcoming birthdays")}
                : QStringList{};
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("natalix"));
    // Notify takes the program name, the id to replace, the icon name, summary, body, actions,
    // hints and the expiry. The id is 0 the first time, so a new notification is made, and an
    // expiry of -1 leaves the display time to the service.
    const QDBusReply<uint> id = service.call(
        QStringLiteral("Notify"), QStringLiteral("Natalix"), lastId_, QStringLiteral("natalix"),
        summary, bodyText(body, capabilities.value()), actionList, hints, -1);
    if (!id.isValid()) {
        sayOnConsole(id.error().message());
        return false;
    }
    lastId_ = id.value();
    // A failed connect leaves listening_ false, so the next send that finds actions tries again.
    if (actions && !listening_) {
        listening_ = bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                                 SLOT(onActionInvoked(uint, QString)));
    }
    return true;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key) {
    if (id == lastId_ && key == QLatin1String("default")) emit activated();
}

}  // namespace ntx
