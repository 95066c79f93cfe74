#include "platform/ui/device/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using plat::device::DesktopNotifier;

// The desktop's notification service, as a test stands in for it.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName, icon, summary, body;
        QStringList actions;
    };
    std::vector<Call> calls;

public slots:
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap&, int) {
        calls.push_back({appName, icon, summary, body, actions});
        return uint(calls.size());
    }
    QStringList GetCapabilities() { return {"body", "actions"}; }
};

// A session bus of the test's own, so the real desktop is never reached.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_daemon.start(daemon, {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_daemon.waitForStarted(10000));
        ASSERT_TRUE(m_daemon.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(m_address.isEmpty());
    }
    void TearDown() override {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }
    QDBusConnection connect(const QString& name) {
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }
    void runServiceOn(const QDBusConnection& bus, FakeNotifications& fake) {
        ASSERT_TRUE(const_cast<QDBusConnection&>(bus).registerObject(
            DesktopNotifier::kPath, &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(const_cast<QDBusConnection&>(bus).registerService(DesktopNotifier::kService));
    }
    static void waitFor(const std::function<bool()>& condition) {
        const QDeadlineTimer guard(10000);
        while (!condition() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

plat::LocalNotification sent(const char* body) {
    plat::LocalNotification n;
    n.alertBody = QString::fromUtf8(body);
    n.alertAction = "View Details";
    n.soundName = plat::UILocalNotificationDefaultSoundName;
    n.applicationIconBadgeNumber = -1;
    return n;
}

TEST_F(PrivateBus, EachNotificationGoesToTheRunningService) {
    FakeNotifications fake;
    QDBusConnection serviceBus = connect("service");
    runServiceOn(serviceBus, fake);
    DesktopNotifier notifier(connect("app"));
    ASSERT_TRUE(notifier.serviceRunning());

    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 5551234")));
    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 5559876")));
    waitFor([&] { return fake.calls.size() == 2; });
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].body, "A SMS is sent to: 5551234");
    EXPECT_EQ(fake.calls[1].body, "A SMS is sent to: 5559876");
    EXPECT_EQ(fake.calls[0].summary, "Velloro SMS");
    EXPECT_EQ(fake.calls[0].actions, (QStringList{"default", "View Details"}));
}

TEST_F(PrivateBus, ChoosingOurNotificationOnTheDesktopBringsTheApplicationBack) {
    FakeNotifications fake;
    QDBusConnection serviceBus = connect("service");
    runServiceOn(serviceBus, fake);
    DesktopNotifier notifier(connect("app"));
    int activations = 0;
    QObject::connect(&notifier, &DesktopNotifier::activated, [&] { ++activations; });
    ASSERT_TRUE(notifier.notify(sent("A SMS is sent to: 1")));
    waitFor([&] { return fake.calls.size() == 1; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50); // the reply with its id

    auto invoked = [&](uint id, const char* key) {
        QDBusMessage signal = QDBusMessage::createSignal(
            DesktopNotifier::kPath, DesktopNotifier::kService, "ActionInvoked");
        signal << id << QString::fromUtf8(key);
        serviceBus.send(signal);
    };
    invoked(77, "default"); // another program's notification
    invoked(1, "default");
    waitFor([&] { return activations > 0; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 1);
}

TEST_F(PrivateBus, WithoutAServiceNothingIsSentAndNothingComplains) {
    DesktopNotifier notifier(connect("app"));
    EXPECT_FALSE(notifier.serviceRunning());
    EXPECT_FALSE(notifier.notify(sent("A SMS is sent to: 1")));
}

TEST(DesktopNotifierTest, WithoutASessionBusNothingIsSent) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
    {
        DesktopNotifier notifier;
        EXPECT_FALSE(notifier.serviceRunning());
        EXPECT_FALSE(notifier.notify(sent("A SMS is sent to: 1")));
    }
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace

#include "DesktopNotifierTest.moc"
