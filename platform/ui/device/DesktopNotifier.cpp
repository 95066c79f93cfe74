#include "platform/ui/device/DesktopNotifier.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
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

QString appName() {
    const QString name =
        Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
    return name.isEmpty() ? QStringLiteral("Velloro SMS") : name;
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
    if (!m_bus || !m_bus->isConnected() || !m_bus->interface())
        return false;
    const QDBusReply<bool> reply =
        m_bus->interface()->isServiceRegistered(QString::fromLatin1(kService));
    return reply.isValid() && reply.value();
}

bool DesktopNotifier::notify(const LocalNotification& notification) {
    if (!serviceRunning())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    call.setAutoStartService(false);
    const QString icon =
        Bundle::mainBundle().pathForResource(QStringLiteral("icon"), QStringLiteral("png"));
    QStringList actions;
    if (!notification.alertAction.isEmpty())
        actions << QStringLiteral("default") << notification.alertAction;
    QVariantMap hints;
    if (!notification.soundName.isEmpty())
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    call << appName() << uint(0) << icon << appName() << notification.alertBody << actions << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        // A service that fails the call is the desktop's business; the device shows the
        // notification anyway.
        if (reply.isValid())
            m_sent.insert(reply.value());
        w->deleteLater();
    });
    return true;
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey) {
    if (m_sent.contains(id) && actionKey == QStringLiteral("default"))
        emit activated();
}

} // namespace plat::device
