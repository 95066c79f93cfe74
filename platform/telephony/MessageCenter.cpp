/*
 * Passes sends, state questions and discards to one message back end under a single mutex, so a
 * slow back end makes other callers wait. The public methods take the lock, and transport() then
 * settles a waiting choice before it hands out the back end. A message with a service centre goes
 * another way: it is appended to the outbox directly.
 */
#include "platform/telephony/MessageCenter.h"

#include "platform/foundation/Log.h"
#include "platform/telephony/OutboxTransport.h"

#include <QUuid>

namespace plat {

MessageCenter::MessageCenter() : m_transport(std::make_unique<OutboxTransport>()) {}

MessageCenter& MessageCenter::sharedMessageCenter() {
    static MessageCenter center;
    return center;
}

// Dropping the chooser keeps a waiting choice from replacing this back end at the next send.
// m_transport must not become null, as transport() dereferences it unchecked.
void MessageCenter::setTransport(std::unique_ptr<MessageTransport> transport) {
    std::lock_guard lock(m_mutex);
    m_chooser = nullptr;
    m_transport = transport ? std::move(transport) : std::make_unique<OutboxTransport>();
}

void MessageCenter::setTransportChooser(
    std::function<std::unique_ptr<MessageTransport>()> chooser) {
    std::lock_guard lock(m_mutex);
    m_chooser = std::move(chooser);
}

void MessageCenter::chooseNow() {
    std::lock_guard lock(m_mutex);
    transport();
}

MessageTransport& MessageCenter::transport() {
    if (m_chooser) {
        // Moved out and cleared before the call, a chooser runs once at most; if it throws, the
        // back end held so far stays.
        const auto chooser = std::move(m_chooser);
        m_chooser = nullptr;
        std::unique_ptr<MessageTransport> chosen = chooser();
        m_transport = chosen ? std::move(chosen) : std::make_unique<OutboxTransport>();
    }
    return *m_transport;
}

QString MessageCenter::transportName() {
    std::lock_guard lock(m_mutex);
    return transport().name();
}

SendResult MessageCenter::send(const QString& id, const QString& address, const QString& text,
                               const std::function<void(const QString&)>& handedOver) {
    std::lock_guard lock(m_mutex);
    // A back end that calls handedOver during the send does so with m_mutex held, so a callback
    // that calls back into the centre would deadlock.
    return transport().send(id, address, text, handedOver);
}

SendState MessageCenter::stateOf(const QString& id, const QString& reference) {
    std::lock_guard lock(m_mutex);
    return transport().stateOf(id, reference);
}

bool MessageCenter::discard(const QString& reference) {
    std::lock_guard lock(m_mutex);
    return transport().discard(reference);
}

bool MessageCenter::sendSMSWithText(const QString& text, const QString& serviceCenter,
                                    const QString& address) {
    // Null and empty differ: an empty but non-null service centre takes the outbox path below.
    if (serviceCenter.isNull()) {
        const SendResult result = send(newMessageId(), address, text);
        if (!result.accepted)
            logError(
                QStringLiteral("the message to %1 was not sent: %2").arg(address, result.reason));
        return result.accepted;
    }
    // A service centre is the outbox's alone to record; no back end of ours routes by it.
    OutboxEntry entry;
    entry.time = Outbox::timeNow();
    entry.address = address;
    entry.text = text;
    entry.serviceCenter = serviceCenter;
    entry.id = newMessageId();
    if (const std::optional<QString> failure = Outbox::append(entry)) {
        logError(QStringLiteral("the message to %1 was not sent: %2").arg(address, *failure));
        return false;
    }
    return true;
}

QString MessageCenter::newMessageId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::vector<OutboxEntry> MessageCenter::readOutbox() {
    return Outbox::read();
}

QString MessageCenter::outboxPath() {
    return Outbox::path();
}

} // namespace plat
