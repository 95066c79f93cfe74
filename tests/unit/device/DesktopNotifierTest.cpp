/*
 * Checks how notifications travel over D-Bus to a desktop's notification service, how choosing one
 * comes back, and what happens when the service is absent or does not come up. Tests with a bus
 * start a private one; the service on it is either an object in this process or a program the bus
 * launches from a .service file. notify() returns before the outcome is known, so the tests turn
 * the event loop with waitFor() until the recorded calls, the pending count or a signal shows it.
 */
#include "platform/ui/device/DesktopNotifier.h"

#include "tests/support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using plat::device::DesktopNotifier;

// The desktop's notification service, as a test stands in for it.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The arguments the tests compare. The replaced id, the hints and the timeout are dropped.
    struct Call {
        QString appName, icon, summary, body;
        QStringList actions;
    };
    std::vector<Call> calls;

public slots:
    // Qt derives the D-Bus signature from the parameter types. The unnamed parameters must
    // therefore stay, or a standard Notify call would no longer match this slot.
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap&, int) {
        calls.push_back({appName, icon, summary, body, actions});
        // Ids count from 1 in the order of arrival. The test that chooses a notification relies on
        // the first one having id 1.
        return uint(calls.size());
    }
    QStringList GetCapabilities() { return {"body", "actions"}; }
};

// A session bus of the test's own, so the real desktop is never reached.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()); }
    QDBusConnection connect(const QString& name) { return m_bus.connect(name); }
    // QDBusConnection is a handle to a shared connection, so registering through the cast affects
    // the caller's connection. The object goes first: once the name is on the bus, a call to it
    // already finds the object.
    void runServiceOn(const QDBusConnection& bus, FakeNotifications& fake) {
        ASSERT_TRUE(const_cast<QDBusConnection&>(bus).registerObject(
            DesktopNotifier::kPath, &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(const_cast<QDBusConnection&>(bus).registerService(DesktopNotifier::kService));
    }

    testing_support::PrivateBus m_bus;
};

// Turns the event loop until the condition holds or 30 seconds have passed. It does not report
// which of the two happened, so callers check the condition's subject again afterwards.
void waitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer guard(30000);
    while (!condition() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

plat::LocalNotification sent(const char* body) {
    plat::LocalNotification n;
    n.alertBody = QString::fromUtf8(body);
    // Arrives at the service as the label of the "default" action.
    n.alertAction = "View Details";
    n.soundName = plat::UILocalNotificationDefaultSoundName;
    n.applicationIconBadgeNumber = -1;
    return n;
}

TEST_F(PrivateBus, EachNotificationGoesToTheRunningService) {
    FakeNotifications fake;
    // Service and application get a connection each, so they are two parties on the bus and the
    // calls really cross it.
    QDBusConnection serviceBus = connect("service");
    runServiceOn(serviceBus, fake);
    DesktopNotifier notifier(connect("app"));
    ASSERT_TRUE(notifier.serviceRunning());

    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 5551234")));
    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 5559876")));
    waitFor([&] { return fake.calls.size() == 2; });
    // Stops the test if the wait ran out, since the indexing below would otherwise go past the
    // end.
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].body, "A SMS is sent to: 5551234");
    EXPECT_EQ(fake.calls[1].body, "A SMS is sent to: 5559876");
    EXPECT_EQ(fake.calls[0].summary, "Velloro SMS");
    // D-Bus passes actions as a flat list of pairs, a key followed by its label.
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
    // The fake records the call before its answer has travelled back. Without this turn the
    // notifier might not yet know that id 1 belongs to it and would ignore the signal.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50); // the reply with its id

    auto invoked = [&](uint id, const char* key) {
        QDBusMessage signal = QDBusMessage::createSignal(
            DesktopNotifier::kPath, DesktopNotifier::kService, "ActionInvoked");
        signal << id << QString::fromUtf8(key);
        serviceBus.send(signal);
    };
    // Sent before the matching one on the same connection, so it arrives first: by the time the
    // activation for id 1 is seen, id 77 has already been dealt with.
    invoked(77, "default"); // another program's notification
    invoked(1, "default");
    waitFor([&] { return activations > 0; });
    // Gives a surplus activation time to arrive, so that the count of exactly 1 means something.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 1);
}

// No service, and none the bus could start: the call comes back refused, quietly.
TEST_F(PrivateBus, WithoutAServiceTheNotificationIsDroppedQuietly) {
    DesktopNotifier notifier(connect("app"));
    EXPECT_FALSE(notifier.serviceRunning());
    std::vector<bool> answers;
    QObject::connect(&notifier, &DesktopNotifier::answered,
                     [&](bool taken) { answers.push_back(taken); });
    // True means that the call went out, not that a service took it; the refusal comes later
    // through answered(false).
    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 1")));
    waitFor([&] { return notifier.pendingCalls() == 0; });
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Desktops whose notification service starts at the first notification: the bus starts it
// from its .service file, and it gets the notification with the menu entry's name as a hint.
class ActivatableService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_services.isValid());
        ASSERT_FALSE(testing_support::pythonWithDbus().isEmpty())
            << "no python3 with python3-dbus (scripts/setup.sh installs it)";
    }
    // A .service file for the notification service that runs EXEC.
    void install(const QString& exec) {
        QFile file(m_services.filePath("org.freedesktop.Notifications.service"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=" + exec.toUtf8() +
                   "\n");
    }
    // Reads the file afresh on each call, because another process writes it. A file that does not
    // exist yet means that nothing was recorded.
    QStringList recorded() const {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_services;
    // Built from m_services, so it has to be declared after it: members are initialised in the
    // order of declaration.
    QString m_record = m_services.filePath("notifications.jsonl");
};

TEST_F(ActivatableService, IsStartedByTheFirstNotificationAndGetsEach) {
    // Written before the bus is started on this directory, so the bus knows the service from the
    // beginning.
    install(testing_support::pythonWithDbus() + " " +
            testing_support::supportScript("fake_notifications.py") + " " + m_record);
    testing_support::PrivateBus bus(m_services.path());
    ASSERT_TRUE(bus.isRunning());
    DesktopNotifier notifier(bus.connect("app"));
    ASSERT_FALSE(notifier.serviceRunning()) << "it runs before anything asked for it";

    // Neither call finds a running service. The bus launches it for the first and holds the
    // messages until the program has taken the name, so both must arrive, in order.
    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 5551234")));
    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 5559876")));
    waitFor([&] { return recorded().size() == 2; });
    const QStringList lines = recorded();
    ASSERT_EQ(lines.size(), 2) << "the started service did not get both";
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first["body"].toString(), "A SMS is sent to: 5551234");
    EXPECT_EQ(first["app_name"].toString(), "Velloro SMS");
    EXPECT_EQ(first["hints"].toObject()["desktop-entry"].toString(), "velloro-sms");
    EXPECT_EQ(QJsonDocument::fromJson(lines[1].toUtf8()).object()["body"].toString(),
              "A SMS is sent to: 5559876");
    // The record is written before the answers are back, so these are waited for separately.
    waitFor([&] { return notifier.pendingCalls() == 0; });
    EXPECT_TRUE(notifier.serviceRunning());
}

// A service the bus starts but that never comes up: notify() returns at once, the call waits
// in the background, and its wait ends within the notifier's limit.
TEST_F(ActivatableService, ThatNeverComesUpHoldsNothingUp) {
    // A program that runs but does not claim the bus name, so the bus goes on waiting for it.
    install("/bin/sleep 3");
    testing_support::PrivateBus bus(m_services.path());
    ASSERT_TRUE(bus.isRunning());
    DesktopNotifier notifier(bus.connect("app"));
    notifier.setReplyTimeout(1000);
    std::vector<bool> answers;
    QObject::connect(&notifier, &DesktopNotifier::answered,
                     [&](bool taken) { answers.push_back(taken); });

    EXPECT_TRUE(notifier.notify(sent("A SMS is sent to: 1")));
    // Checked without turning the event loop: the call is still open, which shows that notify()
    // did not block.
    EXPECT_EQ(notifier.pendingCalls(), 1) << "notify waited for the service";
    waitFor([&] { return notifier.pendingCalls() == 0; });
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(DesktopNotifierTest, WithoutASessionBusNothingIsSent) {
    // The environment belongs to the whole process, so both values are kept and put back for the
    // tests that follow.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // With no address set, D-Bus libraries look for a socket in the runtime directory, so that way
    // has to be closed as well.
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
    {
        DesktopNotifier notifier;
        EXPECT_FALSE(notifier.serviceRunning());
        // False here, unlike on a bus without a service: with no connection the call cannot even
        // be sent.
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
