/*
 * Starts a dbus-daemon as a child process, reads the address it prints and opens named connections
 * to it; the destructor closes those before ending the daemon. When the constructor gives up, the
 * address stays empty and isRunning is false. The search for a Python with D-Bus modules needs no
 * bus.
 */
#include "tests/support/PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace testing_support {

QString supportScript(const QString& name) {
    return QStringLiteral(VELLORO_SOURCE_DIR "/tests/support/") + name;
}

PrivateBus::PrivateBus(const QString& servicesFolder) {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty() || !m_dir.isValid()) {
        std::fprintf(stderr, "PrivateBus: no dbus-daemon on PATH\n");
        return;
    }
    QString config = supportScript("private-bus.conf");
    if (!servicesFolder.isEmpty()) {
        config = m_dir.filePath("bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><include>" +
                   supportScript("private-bus.conf").toUtf8() + "</include><servicedir>" +
                   servicesFolder.toUtf8() + "</servicedir></busconfig>\n");
    }
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without forking, the daemon stays this QProcess's direct child, so terminate reaches it;
    // descriptor 1 sends the address to the stdout read below.
    m_daemon.start(daemon, {"--config-file=" + config, "--nofork", "--print-address=1"});
    if (!m_daemon.waitForStarted(10000))
        return;
    // Buffered lines are taken first, because waitForReadyRead waits for new data only.
    while (m_daemon.canReadLine() || m_daemon.waitForReadyRead(10000)) {
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (!m_address.isEmpty())
            break;
    }
}

PrivateBus::~PrivateBus() {
    // Qt keeps named connections in a process-wide table until they are disconnected by name.
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    m_connections << name;
    // Each name must be new: Qt returns the existing connection for one already in use.
    return QDBusConnection::connectToBus(m_address, name);
}

QString pythonWithDbus() {
    // The probing runs once per process, and an empty result is remembered too.
    static const QString found = [] {
        QStringList candidates{"/usr/bin/python3"};
        const QString onPath = QStandardPaths::findExecutable("python3");
        if (!onPath.isEmpty())
            candidates << onPath;
        for (const QString& candidate : candidates) {
            QProcess probe;
            probe.start(candidate, {"-c", "import dbus, dbus.mainloop.glib, gi"});
            if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

} // namespace testing_support
