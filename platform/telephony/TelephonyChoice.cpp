#include "platform/telephony/TelephonyChoice.h"

#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/telephony/ModemManagerClient.h"
#include "platform/telephony/ModemTransport.h"

#include <QDBusConnection>

namespace plat {

TelephonyChoice chooseTelephony(const QString& forced, bool automation,
                                const std::function<bool()>& modemManagerAvailable) {
    if (forced == u"modem")
        return {TelephonyBackEnd::Modem, QStringLiteral("--telephony modem")};
    if (forced == u"outbox")
        return {TelephonyBackEnd::Outbox, QStringLiteral("--telephony outbox")};
    if (automation)
        return {TelephonyBackEnd::Outbox,
                QStringLiteral("an automation run; --telephony modem sends through a modem")};
    if (modemManagerAvailable && modemManagerAvailable())
        return {TelephonyBackEnd::Modem,
                QStringLiteral("ModemManager is on the system bus; --telephony outbox keeps "
                               "messages in the outbox")};
    return {TelephonyBackEnd::Outbox, QStringLiteral("no ModemManager on the system bus")};
}

QString describeTelephony(const TelephonyChoice& choice, const QString& outboxPath) {
    const QString where =
        choice.backEnd == TelephonyBackEnd::Modem
            ? QStringLiteral("messages go out through a modem that ModemManager drives, each "
                             "also recorded in %1")
                  .arg(outboxPath)
            : QStringLiteral("messages go to the outbox %1, not to a phone network")
                  .arg(outboxPath);
    return QStringLiteral("telephony: %1 (%2)").arg(where, choice.why);
}

namespace {

// Chooses by the rule, logs the choice, and gives the back end chosen (null for the outbox).
std::unique_ptr<MessageTransport> chosenTransport(const QString& forced, bool automation,
                                                  TelephonyChoice* made) {
    const TelephonyChoice choice = chooseTelephony(forced, automation, [] {
        return ModemManagerClient::serviceAvailable(QDBusConnection::systemBus(), 2000);
    });
    logLine(describeTelephony(choice, MessageCenter::outboxPath()));
    if (made)
        *made = choice;
    if (choice.backEnd == TelephonyBackEnd::Modem)
        return std::make_unique<ModemTransport>(QDBusConnection::systemBus());
    return nullptr;
}

} // namespace

TelephonyChoice useChosenTelephony(const QString& forced, bool automation) {
    TelephonyChoice choice;
    MessageCenter::sharedMessageCenter().setTransport(chosenTransport(forced, automation, &choice));
    return choice;
}

void useTelephonyChosenWhenNeeded(const QString& forced, bool automation) {
    MessageCenter::sharedMessageCenter().setTransportChooser(
        [forced, automation] { return chosenTransport(forced, automation, nullptr); });
}

} // namespace plat
