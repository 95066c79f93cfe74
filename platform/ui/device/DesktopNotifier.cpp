#include "platform/ui/device/DesktopNotifier.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>

namespace plat::device {

namespace {

// The session bus the environment names, without letting the bus library start one.
std::optional<QDBusConnection> sessionBusIfNamed() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool named = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
                       (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")));
    if (!named)
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent), m_bus(sessionBusIfNamed()) {
    watchActions();
}

DesktopNotifier::DesktopNotifier(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_bus(connection) {
    watchActions();
}

void DesktopNotifier::watchActions() {
    if (!m_bus || !m_bus->isConnected())
        return;
    m_bus->connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                   QString::fromLatin1(kService), QStringLiteral("ActionInvoked"), this,
                   SLOT(onActionInvoked(uint, QString)));
}

void DesktopNotifier::follow(Application& application) {
    connect(&application, &Application::notificationPresented, this,
            [this](const LocalNotification& n) { notify(n); });
}

bool DesktopNotifier::serviceRunning() const {
    if (!m_bus || !m_bus->isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QString::fromLatin1(kService);
    const QDBusMessage reply = m_bus->call(ask, QDBus::Block, m_replyTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

bool DesktopNotifier::notify(const LocalNotification& notification) {
    if (!m_bus || !m_bus->isConnected())
        return false;
    // Auto-start stays on: many desktops start their notification service on demand, at the
    // first notification. The call is asynchronous and bounded, so neither a missing service
    // nor one that never answers holds up the sender.
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    const QString icon =
        Bundle::mainBundle().pathForResource(QStringLiteral("icon"), QStringLiteral("png"));
    QStringList actions;
    if (!notification.alertAction.isEmpty())
        actions << QStringLiteral("default") << notification.alertAction;
    QVariantMap hints;
    // The menu entry the desktop takes our name and icon from (velloro-sms.desktop).
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry));
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const QString appName = Bundle::mainBundle().displayName();
    call << appName << uint(0) << icon << appName << notification.alertBody << actions << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, m_replyTimeoutMs), this);
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        --m_pending;
        const QDBusPendingReply<uint> reply = *w;
        // A service that is missing or fails the call is the desktop's business; the device
        // shows the notification anyway.
        if (reply.isValid())
            m_sent.insert(reply.value());
        w->deleteLater();
        emit answered(reply.isValid());
    });
    return true;
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey) {
    if (m_sent.contains(id) && actionKey == QStringLiteral("default"))
        emit activated();
}

} // namespace plat::device
