#pragma once

#include "platform/telephony/MessageTransport.h"
#include "platform/telephony/ModemManagerClient.h"

namespace plat {

// Text messages through a modem that ModemManager drives, over the system bus: the first
// enabled modem that offers messaging creates the message (number and text as they are, no
// service centre) and sends it. The message's object path is the reference: it is reported
// before Send is called, and stateOf() asks ModemManager for that message's state.
//
// Each message that went is recorded in the outbox as well, with the modem's message path.
//
// Every way it can go wrong is a failed result naming why: no system bus or ModemManager, no
// modem, a modem that is locked, disabled or failed, a modem that goes away, an error from
// Send, no answer within the limits. A message whose Send was refused is deleted from the modem
// again; one whose Send got no answer is left, since it may still go, and the result says it
// is unanswered.
class ModemTransport : public MessageTransport {
public:
    using Limits = ModemManagerClient::Limits;

    explicit ModemTransport(QDBusConnection bus, Limits limits = {});

    QString name() const override { return QStringLiteral("modem"); }
    SendResult send(const QString& id, const QString& address, const QString& text,
                    const std::function<void(const QString& reference)>& handedOver) override;
    // Gone when the outbox records it or ModemManager says it was sent (the outbox then gets
    // the record the program could not write before it ended), NotGone when
    // ModemManager holds it unsent, Unknown when no reference was kept or ModemManager can no
    // longer say (restarted, modem gone).
    SendState stateOf(const QString& id, const QString& reference) override;
    // Deletes the message from the modem that holds it.
    bool discard(const QString& reference) override;

private:
    static void record(const QString& id, const QString& address, const QString& text,
                       const QString& message);

    ModemManagerClient m_client;
};

} // namespace plat
