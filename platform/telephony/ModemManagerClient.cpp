/*
 * Asks ModemManager over D-Bus about modems and messages, blocking on each call up to a time
 * limit. The client's own calls go through call(), which turns a missing bus into an error reply,
 * and problemOf() puts errors into words. Nothing is remembered between calls: the modem list is
 * fetched anew for each question, and the object paths returned are the handles for the next step.
 * A message takes messagingModem(), createMessage() and sendMessage() in that order; message() and
 * modemHolding() find it again afterwards.
 */
#include "platform/telephony/ModemManagerClient.h"

#include <ModemManager.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QVariantMap>

#include <map>

namespace plat {

namespace {

const QString kService = QStringLiteral(MM_DBUS_SERVICE);
const QString kBusService = QStringLiteral("org.freedesktop.DBus");

using Interfaces = QMap<QString, QVariantMap>;

// a{oa{sa{sv}}}, the answer of GetManagedObjects, in path order.
std::map<QString, Interfaces> managedObjects(const QDBusMessage& reply) {
    // Path order is string order, so a path ending in /10 comes before one ending in /2. A reply
    // without arguments gives an empty map, which callers see as no modems.
    std::map<QString, Interfaces> objects;
    if (reply.arguments().isEmpty())
        return objects;
    // The nested map arrives still marshalled and is read in the order of its signature: within
    // each entry the path first, then its interfaces.
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        Interfaces interfaces;
        argument.beginMapEntry();
        argument >> path >> interfaces;
        argument.endMapEntry();
        objects.emplace(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

QString failedReason(uint reason) {
    switch (reason) {
    case MM_MODEM_STATE_FAILED_REASON_SIM_MISSING:
        return QStringLiteral("it has no SIM card");
    case MM_MODEM_STATE_FAILED_REASON_SIM_ERROR:
        return QStringLiteral("its SIM card cannot be used");
    case MM_MODEM_STATE_FAILED_REASON_ESIM_WITHOUT_PROFILES:
        return QStringLiteral("its eSIM has no profile");
    default:
        return QStringLiteral("it cannot be used");
    }
}

// Why a modem in this state cannot send a message now; empty when it can.
QString stateProblem(const QString& path, int state, uint failedReasonCode) {
    // The comparison relies on the order of MMModemState: enabled and the states above it, such as
    // searching, registered and connected, pass. Failed is negative, which is why state is a
    // signed int. A missing State property reads as 0, the unknown state, and ends in the default
    // branch as still starting up.
    if (state >= MM_MODEM_STATE_ENABLED)
        return {};
    switch (state) {
    case MM_MODEM_STATE_FAILED:
        return QStringLiteral("the modem %1 failed: %2").arg(path, failedReason(failedReasonCode));
    case MM_MODEM_STATE_LOCKED:
        return QStringLiteral("the modem %1 is locked: its SIM waits for the PIN").arg(path);
    case MM_MODEM_STATE_DISABLED:
    case MM_MODEM_STATE_DISABLING:
        return QStringLiteral("the modem %1 is disabled (mobile network off)").arg(path);
    default:
        return QStringLiteral("the modem %1 is still starting up").arg(path);
    }
}

// The call's time ran out, or ModemManager ended before it answered.
bool noAnswer(const QString& errorName) {
    // sendMessage() tells NoAnswer from Refused by this. A timeout taken for a refusal would make
    // ModemTransport delete and report as refused a message that may have gone.
    return errorName == u"org.freedesktop.DBus.Error.NoReply" ||
           errorName == u"org.freedesktop.DBus.Error.Timeout";
}

} // namespace

ModemManagerClient::ModemManagerClient(QDBusConnection bus, Limits limits)
    : m_bus(std::move(bus)), m_limits(limits) {}

QDBusMessage ModemManagerClient::call(const QDBusMessage& message, int timeoutMs) const {
    // The error reply is made locally, so callers handle a missing bus like any other failed call,
    // by the reply's type.
    if (!m_bus.isConnected())
        return message.createErrorReply(QDBusError::Disconnected, QStringLiteral("no system bus"));
    return m_bus.call(message, QDBus::Block, timeoutMs);
}

// timeoutMs must be the limit the failed call was made with, since it is quoted in the text: 10000
// gives "within 10 s", 1500 gives "within 1.5 s".
QString ModemManagerClient::problemOf(const QDBusMessage& error, int timeoutMs) const {
    const QString name = error.errorName();
    if (name == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
        name == u"org.freedesktop.DBus.Error.NameHasNoOwner")
        return QStringLiteral("no ModemManager on the system bus");
    if (name == u"org.freedesktop.DBus.Error.Disconnected")
        return QStringLiteral("no system bus");
    // This has to come before the noAnswer() test, which matches NoReply too and would report a
    // lost service as a timeout.
    if (name == u"org.freedesktop.DBus.Error.NoReply" &&
        error.errorMessage().contains(QStringLiteral("disconnected")))
        return QStringLiteral("ModemManager went away without answering");
    if (noAnswer(name))
        return QStringLiteral("no answer from ModemManager within %1 s").arg(timeoutMs / 1000.0);
    return QStringLiteral("ModemManager answered %1: %2").arg(name, error.errorMessage());
}

QDBusMessage ModemManagerClient::objects() const {
    return call(QDBusMessage::createMethodCall(kService, QStringLiteral(MM_DBUS_PATH),
                                               QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                               QStringLiteral("GetManagedObjects")),
                m_limits.callMs);
}

// One usable modem is enough: with a locked modem first and an enabled one second, the second's
// path is returned and the first's problem is dropped. Problems are reported only when no modem
// can send, and then only the first.
ModemManagerClient::Modem ModemManagerClient::messagingModem() const {
    const QDBusMessage reply = objects();
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {{}, problemOf(reply, m_limits.callMs)};

    QString firstProblem;
    for (const auto& [path, interfaces] : managedObjects(reply)) {
        if (!interfaces.contains(QStringLiteral(MM_DBUS_INTERFACE_MODEM_MESSAGING)))
            continue;
        const QVariantMap modem = interfaces.value(QStringLiteral(MM_DBUS_INTERFACE_MODEM));
        const QString problem =
            stateProblem(path, modem.value(QStringLiteral(MM_MODEM_PROPERTY_STATE)).toInt(),
                         modem.value(QStringLiteral(MM_MODEM_PROPERTY_STATEFAILEDREASON)).toUInt());
        if (problem.isEmpty())
            return {path, {}};
        if (firstProblem.isEmpty())
            firstProblem = problem;
    }
    // Still empty here means that no object offered Messaging, as each one that did has either
    // been returned or left its problem.
    if (firstProblem.isEmpty())
        firstProblem = QStringLiteral("ModemManager knows no modem that sends text messages");
    return {{}, firstProblem};
}

// False also when ModemManager does not answer, so a false result does not prove that the modem is
// gone.
bool ModemManagerClient::modemPresent(const QString& modem) const {
    const QDBusMessage reply = objects();
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    return managedObjects(reply).count(modem) > 0;
}

// Creating only makes the message object; nothing is sent until sendMessage() is called with the
// returned path, which leaves the caller time to keep that path. problem must not be null and is
// written only on failure.
std::optional<QString> ModemManagerClient::createMessage(const QString& modem,
                                                         const QString& number, const QString& text,
                                                         QString* problem) const {
    QDBusMessage create = QDBusMessage::createMethodCall(
        kService, modem, QStringLiteral(MM_DBUS_INTERFACE_MODEM_MESSAGING),
        QStringLiteral(MM_MODEM_MESSAGING_METHOD_CREATE));
    // Text as it is: ModemManager picks the encoding (GSM 7-bit or UCS-2) and splits long
    // texts into parts.
    create << QVariantMap{{QStringLiteral("number"), number}, {QStringLiteral("text"), text}};
    const QDBusMessage reply = call(create, m_limits.callMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *problem = problemOf(reply, m_limits.callMs);
        return std::nullopt;
    }
    return reply.arguments().constFirst().value<QDBusObjectPath>().path();
}

// Waits up to sendMs rather than callMs. A default Answer means Done; NoAnswer leaves open whether
// the message went, so the caller has to check its state before sending again.
ModemManagerClient::Answer ModemManagerClient::sendMessage(const QString& message) const {
    const QDBusMessage reply = call(
        QDBusMessage::createMethodCall(kService, message, QStringLiteral(MM_DBUS_INTERFACE_SMS),
                                       QStringLiteral(MM_SMS_METHOD_SEND)),
        m_limits.sendMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    return {noAnswer(reply.errorName()) ? Outcome::NoAnswer : Outcome::Refused,
            problemOf(reply, m_limits.sendMs)};
}

std::optional<ModemManagerClient::Message> ModemManagerClient::message(const QString& path) const {
    QDBusMessage getAll = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    getAll << QStringLiteral(MM_DBUS_INTERFACE_SMS);
    const QDBusMessage reply = call(getAll, m_limits.callMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariantMap properties;
    reply.arguments().constFirst().value<QDBusArgument>() >> properties;
    const QVariant state = properties.value(QStringLiteral(MM_SMS_PROPERTY_STATE));
    // Without a State property the variant is invalid and the result is empty, rather than a
    // message with a made-up state of 0.
    if (!state.canConvert<uint>())
        return std::nullopt;
    return Message{state.toUInt(),
                   properties.value(QStringLiteral(MM_SMS_PROPERTY_NUMBER)).toString(),
                   properties.value(QStringLiteral(MM_SMS_PROPERTY_TEXT)).toString()};
}

// Empty when message() finds nothing, so comparing the result with an MMSmsState is false for a
// message that cannot be read.
std::optional<uint> ModemManagerClient::messageState(const QString& path) const {
    const std::optional<Message> known = message(path);
    return known ? std::optional<uint>(known->state) : std::nullopt;
}

bool ModemManagerClient::deleteMessage(const QString& modem, const QString& message) const {
    QDBusMessage remove = QDBusMessage::createMethodCall(
        kService, modem, QStringLiteral(MM_DBUS_INTERFACE_MODEM_MESSAGING),
        QStringLiteral(MM_MODEM_MESSAGING_METHOD_DELETE));
    // Delete takes an object path; a plain QString would be marshalled as a string and not match
    // the method's signature.
    remove << QVariant::fromValue(QDBusObjectPath(message));
    return call(remove, m_limits.callMs).type() == QDBusMessage::ReplyMessage;
}

// Callers must keep the two empty results apart: ModemTransport::discard() takes an empty path as
// proof that the message can no longer go, but no value as not knowing.
std::optional<QString> ModemManagerClient::modemHolding(const QString& message) const {
    const QDBusMessage reply = objects();
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    for (const auto& [path, interfaces] : managedObjects(reply)) {
        const QVariant listed = interfaces.value(QStringLiteral(MM_DBUS_INTERFACE_MODEM_MESSAGING))
                                    .value(QStringLiteral(MM_MODEM_MESSAGING_PROPERTY_MESSAGES));
        // The list may come still marshalled or already converted, so both forms are read. An
        // object without Messaging gives an invalid variant, which ends as an empty list.
        const QList<QDBusObjectPath> messages =
            listed.userType() == qMetaTypeId<QDBusArgument>()
                ? qdbus_cast<QList<QDBusObjectPath>>(listed.value<QDBusArgument>())
                : listed.value<QList<QDBusObjectPath>>();
        if (messages.contains(QDBusObjectPath(message)))
            return path;
    }
    return QString();
}

// Both questions go to the bus daemon itself, so asking does not start ModemManager. Each may wait
// timeoutMs, so a limit of 500 can block for up to 1000 ms.
bool ModemManagerClient::serviceAvailable(const QDBusConnection& bus, int timeoutMs) {
    if (!bus.isConnected())
        return false;
    auto ask = [&](const char* method, const QVariantList& arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/freedesktop/DBus"),
                                           kBusService, QString::fromLatin1(method));
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, timeoutMs);
    };
    const QDBusMessage owned = ask("NameHasOwner", {kService});
    if (owned.type() == QDBusMessage::ReplyMessage && !owned.arguments().isEmpty() &&
        owned.arguments().constFirst().toBool())
        return true;
    // Reached when the name has no owner or the first question failed; a service that is not
    // running still counts if the bus can start it.
    const QDBusMessage activatable = ask("ListActivatableNames", {});
    return activatable.type() == QDBusMessage::ReplyMessage && !activatable.arguments().isEmpty() &&
           activatable.arguments().constFirst().toStringList().contains(kService);
}

} // namespace plat
