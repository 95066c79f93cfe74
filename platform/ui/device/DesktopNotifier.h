#pragma once

#include "platform/ui/Application.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace plat::device {

// Hands each notification the application presents to the desktop's notification service
// (org.freedesktop.Notifications on the session bus) when one is running; silently nothing
// otherwise. The call is asynchronous, so a slow service never holds up the device.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    // On the session bus, when the environment names one (DBUS_SESSION_BUS_ADDRESS, or the
    // user's $XDG_RUNTIME_DIR/bus); no bus is started for it.
    explicit DesktopNotifier(QObject* parent = nullptr);
    // On the given connection (tests run a bus of their own).
    explicit DesktopNotifier(const QDBusConnection& connection, QObject* parent = nullptr);

    // Sends every notification the application presents from now on.
    void follow(Application& application);

    // True when a running service was handed the notification.
    bool notify(const LocalNotification& notification);
    bool serviceRunning() const;

    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";

signals:
    // The user chose one of our notifications on the desktop: the device brings the
    // application back.
    void activated();

private slots:
    void onActionInvoked(uint id, const QString& actionKey);

private:
    void watchActions();

    std::optional<QDBusConnection> m_bus;
    QSet<uint> m_sent;
};

} // namespace plat::device
