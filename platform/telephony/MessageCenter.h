#pragma once

#include "platform/telephony/MessageTransport.h"
#include "platform/telephony/Outbox.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// The telephony message centre: hands each message to the back end it holds (the outbox unless
// another was chosen), one send at a time. Safe to call from any thread.
class MessageCenter {
public:
    static MessageCenter& sharedMessageCenter();

    // The back end from now on; null goes back to the outbox.
    void setTransport(std::unique_ptr<MessageTransport> transport);
    // The back end is chosen by chooser (null from it: the outbox) when first needed, by a
    // send, a question or its name, or by chooseNow(); until then nothing of it is made. A
    // setTransport before that takes its place.
    void setTransportChooser(std::function<std::unique_ptr<MessageTransport>()> chooser);
    void chooseNow();
    QString transportName();

    // The message under id (unique per message, kept by the caller): accepted, or failed with
    // the reason. handedOver as in MessageTransport::send.
    SendResult send(const QString& id, const QString& address, const QString& text,
                    const std::function<void(const QString& reference)>& handedOver = {});
    // Whether the message sent under id (and the reference kept for it) has gone.
    SendState stateOf(const QString& id, const QString& reference = QString());
    // As MessageTransport::discard.
    bool discard(const QString& reference);

    // A send under an identifier of its own. True once the back end took the message; false,
    // with an error in the log, when it did not. serviceCenter is null for none and is recorded
    // only when given.
    bool sendSMSWithText(const QString& text, const QString& serviceCenter, const QString& address);

    // A new identifier for a message.
    static QString newMessageId();

    // Tests and automation: the sends in the outbox, oldest first.
    static std::vector<OutboxEntry> readOutbox();
    static QString outboxPath();

private:
    MessageCenter();
    MessageTransport& transport(); // with m_mutex held: chooses first when a choice waits
    std::mutex m_mutex;
    std::unique_ptr<MessageTransport> m_transport;
    std::function<std::unique_ptr<MessageTransport>()> m_chooser;
};

} // namespace plat
