#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <optional>

namespace plat {

// The calls of ModemManager's D-Bus interface (org.freedesktop.ModemManager1) that sending a
// text message needs, each waiting a bounded time for its answer. Errors come back as texts a
// log line can carry.
class ModemManagerClient {
public:
    struct Limits {
        int callMs = 10000; // finding the modem, creating a message, reading its state
        int sendMs = 60000; // Sms.Send answers once the network took the message
    };

    // A modem that can send now, or why there is none.
    struct Modem {
        QString path;    // empty when there is none
        QString problem; // why, when path is empty
    };

    enum class Outcome { Done, Refused, NoAnswer };
    struct Answer {
        Outcome outcome = Outcome::Done;
        QString problem; // when not Done
    };

    ModemManagerClient(QDBusConnection bus, Limits limits);

    // The first modem (in path order) that offers Modem.Messaging and is enabled; else the
    // state of the first that offers it (locked, disabled, failed, starting), or that there is
    // no ModemManager or no modem.
    Modem messagingModem() const;
    bool modemPresent(const QString& modem) const;

    // Messaging.Create with {number, text} and no service centre; the new message's path.
    std::optional<QString> createMessage(const QString& modem, const QString& number,
                                         const QString& text, QString* problem) const;
    Answer sendMessage(const QString& message) const;
    // What ModemManager knows of a message it still has.
    struct Message {
        uint state = 0; // an MMSmsState
        QString number;
        QString text;
    };
    std::optional<Message> message(const QString& path) const;
    std::optional<uint> messageState(const QString& path) const;
    // True once ModemManager answered that it deleted it.
    bool deleteMessage(const QString& modem, const QString& message) const;
    // The modem whose Messaging lists the message: empty when none does; none when
    // ModemManager did not answer.
    std::optional<QString> modemHolding(const QString& message) const;

    // Whether ModemManager runs on the bus or the bus can start it.
    static bool serviceAvailable(const QDBusConnection& bus, int timeoutMs);

private:
    QDBusMessage objects() const; // GetManagedObjects: the modems
    QDBusMessage call(const QDBusMessage& message, int timeoutMs) const;
    QString problemOf(const QDBusMessage& error, int timeoutMs) const;

    QDBusConnection m_bus;
    Limits m_limits;
};

} // namespace plat
