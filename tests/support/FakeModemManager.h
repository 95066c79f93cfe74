#pragma once

#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>

#include <vector>

// tests/support/fake_modem_manager.py on a private bus, and the calls that steer it.
class FakeModemManager {
public:
    // ModemManager's modem states (MMModemState).
    static constexpr int kFailed = -1, kLocked = 2, kDisabled = 3, kEnabled = 6, kRegistered = 8;

    struct Created {
        QString path, number, text, smsc;
        uint state = 0;
    };
    struct Sent {
        QString path, number, text;
    };

    explicit FakeModemManager(testing_support::PrivateBus& bus);
    ~FakeModemManager();

    bool start(); // claims ModemManager's name; false (with the reason on stderr) when it cannot
    void stop();  // ModemManager ends

    QString addModem(int state = kRegistered, bool messaging = true);
    void removeModem(const QString& path);
    // "send", "error NAME MESSAGE", "hang", "send-then-hang", "vanish", "exit" (see the
    // script)
    void setSendBehaviour(const QString& behaviour);
    // ModemManager's message states (MMSmsState).
    static constexpr uint kStored = 1, kSending = 4, kSent = 5;
    // How a message goes on after its Send got no answer (kSent also records it as sent).
    void setMessageState(const QString& message, uint state);
    std::vector<Created> created();
    std::vector<Sent> sent(); // empty once it ended
    // A message another program sent through the modem (Create, then Send); its path.
    QString sendElsewhere(const QString& modem, const QString& number, const QString& text);
    // Messaging.List of a modem: the messages it still holds.
    QStringList messagesOf(const QString& modem);

private:
    QDBusMessage control(const QString& method, const QVariantList& arguments = {});

    testing_support::PrivateBus& m_bus;
    QDBusConnection m_connection;
    QProcess m_process;
};
