#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// A dbus-daemon of the test's own (tests/support/private-bus.conf), so that neither the
// desktop's session bus nor the machine's system bus is ever reached. With services, the bus
// starts the services whose .service files lie in that folder on demand, as a desktop's does.
class PrivateBus {
public:
    explicit PrivateBus(const QString& servicesFolder = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A connection of its own to the bus, closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// A Python 3 that has python3-dbus (the system's, when the one on PATH lacks it); empty when
// none has.
QString pythonWithDbus();

// The helper script tests/support/NAME.
QString supportScript(const QString& name);

} // namespace testing_support
