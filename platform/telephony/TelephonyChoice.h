#pragma once

#include <QString>

#include <functional>

namespace plat {

enum class TelephonyBackEnd { Outbox, Modem };

// Which back end sends, and why, in words for the log.
struct TelephonyChoice {
    TelephonyBackEnd backEnd = TelephonyBackEnd::Outbox;
    QString why;
};

// The rule: --telephony modem|outbox (forced) decides when given; else an automation run keeps
// to the outbox, so that a test never reaches a real modem; else the modem when ModemManager
// runs on the system bus or the bus can start it (modemManagerAvailable), so that a machine
// with a modem never has its messages end in a file, and the outbox otherwise.
TelephonyChoice chooseTelephony(const QString& forced, bool automation,
                                const std::function<bool()>& modemManagerAvailable);

// The log line that tells the user where messages go: "telephony: ...".
QString describeTelephony(const TelephonyChoice& choice, const QString& outboxPath);

// At launch: chooses by the rule, asking the system bus (for at most two seconds) whether
// ModemManager is there when the rule needs to know, gives the shared message centre the
// back end chosen and logs the choice.
TelephonyChoice useChosenTelephony(const QString& forced, bool automation);

// The same choice, made when the shared message centre is first used (or told to choose): the
// question on the system bus, and Qt's D-Bus with it (0.7 MiB), stay off a launch's way to its
// first frame.
void useTelephonyChosenWhenNeeded(const QString& forced, bool automation);

} // namespace plat
