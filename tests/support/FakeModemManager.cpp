/*
 * Runs the fake ModemManager script as a child process on a private bus and steers it with
 * blocking D-Bus calls from its own connection. A test calls start before the steering calls,
 * since they need a service behind ModemManager's name; stop ends the process, and the destructor
 * calls it too. Steering goes through control to the script's test interface, while messagesOf and
 * sendElsewhere use the ordinary ModemManager interfaces, as another program would. Replies that
 * carry lists are unpacked by arrayOf, one element at a time.
 */
#include "tests/support/FakeModemManager.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

FakeModemManager::FakeModemManager(testing_support::PrivateBus& bus)
    : m_bus(bus), m_connection(bus.connect("fake-modem-control")) {}

FakeModemManager::~FakeModemManager() {
    stop();
}

bool FakeModemManager::start() {
    const QString python = testing_support::pythonWithDbus();
    if (python.isEmpty()) {
        ADD_FAILURE() << "no python3 with python3-dbus (scripts/setup.sh installs it)";
        return false;
    }
    // The script's errors go to the test's own stderr, while its stdout stays readable here for
    // the ready wait below.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, {testing_support::supportScript("fake_modem_manager.py"), "--address",
                             m_bus.address()});
    // Each wait allows 30 seconds for more output. A script that exits early ends the wait too, so
    // control falls through to the failure.
    while (m_process.waitForReadyRead(30000))
        if (m_process.readAll().contains("ready"))
            return true;
    ADD_FAILURE() << "the fake ModemManager did not start";
    return false;
}

void FakeModemManager::stop() {
    // Lets a test stop the service itself and the destructor stop it again.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    // Collects a killed process, so that QProcess is not destroyed while its child still runs;
    // after a normal exit this returns at once.
    m_process.waitForFinished(5000);
}

QDBusMessage FakeModemManager::control(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.ModemManager1", "/test/Control", "test.FakeModemManager.Control", method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, 30000);
    // A failed call marks the test as failed but does not end it, so the callers still have to
    // cope with an error reply.
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << method.toStdString() << ": " << reply.errorMessage().toStdString();
    return reply;
}

QString FakeModemManager::addModem(int state, bool messaging) {
    const QDBusMessage reply = control("AddModem", {state, messaging});
    return reply.arguments().isEmpty() ? QString()
                                       : reply.arguments()[0].value<QDBusObjectPath>().path();
}

void FakeModemManager::removeModem(const QString& path) {
    // The path is wrapped so that it travels as a D-Bus object path (o); a bare QString would go
    // as a string (s).
    control("RemoveModem", {QVariant::fromValue(QDBusObjectPath(path))});
}

void FakeModemManager::setSendBehaviour(const QString& behaviour) {
    control("SetSendBehaviour", {behaviour});
}

void FakeModemManager::setMessageState(const QString& message, uint state) {
    control("SetMessageState", {QVariant::fromValue(QDBusObjectPath(message)), state});
}

namespace {

// The elements of the array a reply carries, each read by readOne from the argument.
template <class T>
std::vector<T> arrayOf(const QDBusMessage& reply,
                       const std::function<T(const QDBusArgument&)>& readOne) {
    std::vector<T> list;
    // The type is tested first because an error reply can carry arguments too, such as its message
    // text.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    const QDBusArgument array = reply.arguments()[0].value<QDBusArgument>();
    array.beginArray();
    // readOne must consume exactly one element per call, since only the read position moves this
    // loop to its end.
    while (!array.atEnd())
        list.push_back(readOne(array));
    array.endArray();
    return list;
}

} // namespace

std::vector<FakeModemManager::Created> FakeModemManager::created() {
    return arrayOf<Created>(control("Created"), [](const QDBusArgument& argument) {
        Created c;
        QDBusObjectPath path;
        // Through the const reference this picks the overload that reads; the non-const one would
        // begin writing a structure. The fields must then be read in the order they were sent:
        // path, three strings, unsigned state.
        argument.beginStructure();
        argument >> path >> c.number >> c.text >> c.smsc >> c.state;
        argument.endStructure();
        c.path = path.path();
        return c;
    });
}

std::vector<FakeModemManager::Sent> FakeModemManager::sent() {
    // Asking the bus first matters because control would record a test failure if no service
    // answered.
    if (!m_connection.interface()->isServiceRegistered("org.freedesktop.ModemManager1"))
        return {}; // stopped or ended: it sent nothing since
    return arrayOf<Sent>(control("Sent"), [](const QDBusArgument& argument) {
        Sent s;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> path >> s.number >> s.text;
        argument.endStructure();
        s.path = path.path();
        return s;
    });
}

QStringList FakeModemManager::messagesOf(const QString& modem) {
    // Called directly and not through control, so an error reply gives an empty list without
    // failing the test.
    const QDBusMessage reply = m_connection.call(
        QDBusMessage::createMethodCall("org.freedesktop.ModemManager1", modem,
                                       "org.freedesktop.ModemManager1.Modem.Messaging", "List"),
        QDBus::Block, 30000);
    QStringList paths;
    for (const QDBusObjectPath& path :
         arrayOf<QDBusObjectPath>(reply, [](const QDBusArgument& argument) {
             QDBusObjectPath one;
             argument >> one;
             return one;
         }))
        paths << path.path();
    return paths;
}

QString FakeModemManager::sendElsewhere(const QString& modem, const QString& number,
                                        const QString& text) {
    QDBusMessage create =
        QDBusMessage::createMethodCall("org.freedesktop.ModemManager1", modem,
                                       "org.freedesktop.ModemManager1.Modem.Messaging", "Create");
    create << QVariantMap{{"number", number}, {"text", text}};
    const QDBusMessage created = m_connection.call(create, QDBus::Block, 30000);
    EXPECT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    if (created.arguments().isEmpty())
        return {};
    // Create answers with the new message's object path, and Send is then called on that object.
    // The path is returned even when Send fails.
    const QString path = created.arguments()[0].value<QDBusObjectPath>().path();
    const QDBusMessage sentReply = m_connection.call(
        QDBusMessage::createMethodCall("org.freedesktop.ModemManager1", path,
                                       "org.freedesktop.ModemManager1.Sms", "Send"),
        QDBus::Block, 30000);
    EXPECT_EQ(sentReply.type(), QDBusMessage::ReplyMessage);
    return path;
}
