#include "FakeModemManager.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QVariant>

#include <gtest/gtest.h>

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
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, {testing_support::supportScript("fake_modem_manager.py"), "--address",
                             m_bus.address()});
    while (m_process.waitForReadyRead(30000))
        if (m_process.readAll().contains("ready"))
            return true;
    ADD_FAILURE() << "the fake ModemManager did not start";
    return false;
}

void FakeModemManager::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QDBusMessage FakeModemManager::control(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.ModemManager1", "/test/Control", "test.FakeModemManager.Control", method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, 30000);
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
    control("RemoveModem", {QVariant::fromValue(QDBusObjectPath(path))});
}

void FakeModemManager::setSendBehaviour(const QString& behaviour) {
    control("SetSendBehaviour", {behaviour});
}

std::vector<FakeModemManager::Created> FakeModemManager::created() {
    std::vector<Created> list;
    const QDBusMessage reply = control("Created");
    if (reply.arguments().isEmpty())
        return list;
    const QDBusArgument array = reply.arguments()[0].value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        Created c;
        QDBusObjectPath path;
        array.beginStructure();
        array >> path >> c.number >> c.text >> c.smsc >> c.state;
        array.endStructure();
        c.path = path.path();
        list.push_back(c);
    }
    array.endArray();
    return list;
}

std::vector<FakeModemManager::Sent> FakeModemManager::sent() {
    std::vector<Sent> list;
    if (m_process.state() == QProcess::NotRunning)
        return list; // stopped: it sent nothing since
    const QDBusMessage reply = control("Sent");
    if (reply.arguments().isEmpty())
        return list;
    const QDBusArgument array = reply.arguments()[0].value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        Sent s;
        QDBusObjectPath path;
        array.beginStructure();
        array >> path >> s.number >> s.text;
        array.endStructure();
        s.path = path.path();
        list.push_back(s);
    }
    array.endArray();
    return list;
}

QStringList FakeModemManager::messagesOf(const QString& modem) {
    const QDBusMessage reply = m_connection.call(
        QDBusMessage::createMethodCall("org.freedesktop.ModemManager1", modem,
                                       "org.freedesktop.ModemManager1.Modem.Messaging", "List"),
        QDBus::Block, 30000);
    QStringList paths;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return paths;
    const QDBusArgument array = reply.arguments()[0].value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QDBusObjectPath path;
        array >> path;
        paths << path.path();
    }
    array.endArray();
    return paths;
}
