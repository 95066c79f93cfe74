#include "platform/telephony/ModemTransport.h"

#include "platform/foundation/Log.h"
#include "platform/telephony/Outbox.h"

#include <ModemManager.h>

namespace plat {

namespace {

SendResult failed(QString reason, QString reference = {}) {
    return {false, std::move(reason), std::move(reference)};
}

QString wentAway(const QString& modem) {
    return QStringLiteral("the modem %1 went away while sending").arg(modem);
}

} // namespace

ModemTransport::ModemTransport(QDBusConnection bus, Limits limits)
    : m_client(std::move(bus), limits) {}

SendResult ModemTransport::send(const QString& id, const QString& address, const QString& text,
                                const std::function<void(const QString&)>& handedOver) {
    const ModemManagerClient::Modem modem = m_client.messagingModem();
    if (modem.path.isEmpty())
        return failed(modem.problem);

    QString problem;
    const std::optional<QString> message =
        m_client.createMessage(modem.path, address, text, &problem);
    if (!message)
        return failed(m_client.modemPresent(modem.path) ? problem : wentAway(modem.path));
    if (handedOver)
        handedOver(*message);

    const ModemManagerClient::Answer answer = m_client.sendMessage(*message);
    // An answer lost on the way does not make a message that went into one that failed.
    if (answer.outcome == ModemManagerClient::Outcome::NoAnswer &&
        m_client.messageState(*message) == uint(MM_SMS_STATE_SENT)) {
        record(id, address, text, *message);
        return {true, {}, *message};
    }
    if (answer.outcome != ModemManagerClient::Outcome::Done) {
        SendResult result = failed(
            m_client.modemPresent(modem.path) ? answer.problem : wentAway(modem.path), *message);
        if (answer.outcome == ModemManagerClient::Outcome::Refused)
            m_client.deleteMessage(modem.path, *message);
        else
            result.unanswered = true; // left on the modem: it may still go
        return result;
    }
    // Send answered without an error: the message went, unless its state says it is still
    // only stored.
    if (m_client.messageState(*message) == uint(MM_SMS_STATE_STORED))
        return failed(
            QStringLiteral("the modem %1 kept the message without sending it").arg(modem.path),
            *message);
    record(id, address, text, *message);
    return {true, {}, *message};
}

void ModemTransport::record(const QString& id, const QString& address, const QString& text,
                            const QString& message) {
    OutboxEntry entry;
    entry.time = Outbox::timeNow();
    entry.address = address;
    entry.text = text;
    entry.id = id;
    entry.modemMessage = message;
    // The message went: a record that cannot be written does not undo that, and sending it
    // again would send it twice.
    if (const std::optional<QString> failure = Outbox::append(entry))
        logError(QStringLiteral("the message to %1 went out as %2, but the outbox cannot record "
                                "it: %3")
                     .arg(address, message, *failure));
}

bool ModemTransport::discard(const QString& reference) {
    if (reference.isEmpty())
        return true;
    const std::optional<QString> modem = m_client.modemHolding(reference);
    if (!modem)
        return false; // ModemManager does not answer: it may still hold the message
    // No modem lists it: it was deleted, or went with its modem, and cannot go any more.
    return modem->isEmpty() || m_client.deleteMessage(*modem, reference);
}

SendState ModemTransport::stateOf(const QString& id, const QString& reference) {
    // Recorded once it went, so this holds also where ModemManager has forgotten the message.
    if (Outbox::holds(id) == true)
        return SendState::Gone;
    if (reference.isEmpty())
        return SendState::Unknown; // perhaps never made, perhaps its reference was not kept
    const std::optional<ModemManagerClient::Message> message = m_client.message(reference);
    if (message && message->state == uint(MM_SMS_STATE_SENT)) {
        // It went before the program ended, unrecorded: the outbox gets its line now.
        record(id, message->number, message->text, reference);
        return SendState::Gone;
    }
    if (message && message->state == uint(MM_SMS_STATE_STORED))
        return SendState::NotGone;
    return SendState::Unknown; // sending still, or a message ModemManager no longer knows
}

} // namespace plat
