#pragma once

#include <QString>

#include <functional>

namespace plat {

// What the telephony system answered for one message handed to it.
struct SendResult {
    bool accepted = false;
    QString reason;    // why it was not taken; empty when accepted
    QString reference; // the back end's own handle of the message (a modem's message path), may be
                       // empty
    // Not taken, yet not refused either: the message was handed over and no answer came in
    // time, so it may still go. Sending it again before stateOf() says it did not would risk
    // sending it twice.
    bool unanswered = false;
};

// Whether a message handed over before a crash has gone out.
enum class SendState { Gone, NotGone, Unknown };

// One way for a text message to reach the telephony system: the outbox file, or a modem.
// Implementations block for a bounded time and never report a send they could not make.
class MessageTransport {
public:
    virtual ~MessageTransport() = default;

    // A short name for the log: "outbox", "modem".
    virtual QString name() const = 0;

    // Hands the text to the address over, under id (unique per message, kept by the caller across
    // crashes). handedOver, when set, is called with the back end's reference once it has one and
    // before the message can go, so that the caller can keep it for the recovery.
    virtual SendResult send(const QString& id, const QString& address, const QString& text,
                            const std::function<void(const QString& reference)>& handedOver) = 0;

    // After a crash: whether the message sent under id (and reference, when one was kept) went.
    virtual SendState stateOf(const QString& id, const QString& reference) = 0;

    // Makes sure the message handed over under reference can no longer go (a message left on a
    // modem is deleted), before it is sent again. True when it cannot go; false when that
    // cannot be made sure now. A back end that holds nothing back has nothing to do.
    virtual bool discard(const QString& reference) {
        (void)reference;
        return true;
    }
};

} // namespace plat
