#pragma once

#include "platform/ui/Application.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace plat::device {

// Hands each notification the application presents to the desktop's notification service
// (org.freedesktop.Notifications on the session bus), which the bus starts on demand where the
// desktop installs it so; silently nothing when there is none. The call is asynchronous and its
// answer awaited for a bounded time, so a missing or slow service never holds up the device.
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

    // True when the notification was put on the bus (whether a service takes it is known only
    // later, from answered()); false without a session bus.
    bool notify(const LocalNotification& notification);
    // Whether a service runs now (one that the bus would start on demand does not yet).
    bool serviceRunning() const;

    // How long an answer to a notification is awaited before the call is given up.
    void setReplyTimeout(int milliseconds) { m_replyTimeoutMs = milliseconds; }
    // Notifications put on the bus whose answer has not come yet.
    int pendingCalls() const { return m_pending; }

    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kDesktopEntry = "velloro-sms";

signals:
    // The answer to a notification came, or the wait for it ended: taken is false when no
    // service took it.
    void answered(bool taken);
    // The user chose one of our notifications on the desktop: the device brings the
    // application back.
    void activated();

private slots:
    void onActionInvoked(uint id, const QString& actionKey);

private:
    void watchActions();

    std::optional<QDBusConnection> m_bus;
    QSet<uint> m_sent;
    int m_replyTimeoutMs = 10000;
    int m_pending = 0;
};

} // namespace plat::device
