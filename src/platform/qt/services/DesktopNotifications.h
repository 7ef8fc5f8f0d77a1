#pragma once
// Desktop notifications through the freedesktop notification service
// ("org.freedesktop.Notifications" on the session bus). Where there is no session bus or no
// service, nothing is shown to the user: a line on standard error says so.

#include <QObject>
#include <QString>

namespace ntx {

class DesktopNotifications : public QObject {
    Q_OBJECT
  public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    // Sends one notification from "Natalix" with `summary` and `body` (plain text, lines
    // separated by line feeds); where the service offers actions, clicking it emits
    // activated(). Replaces the notification this object sent before, if it is still shown.
    // False when no service took it.
    bool send(const QString& summary, const QString& body);

  signals:
    // The user clicked the last notification sent.
    void activated();

  private slots:
    // The service's ActionInvoked signal, for any notification of any program.
    void onActionInvoked(uint id, const QString& key);

  private:
    uint lastId_ = 0;
    bool listening_ = false;
};

}  // namespace ntx
