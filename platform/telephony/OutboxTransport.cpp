#include "platform/telephony/OutboxTransport.h"

#include "platform/telephony/Outbox.h"

namespace plat {
QString OutboxTransport::name() const {
    return QStringLiteral("outbox");
}

SendResult OutboxTransport::send(const QString& id, const QString& address, const QString& text,
                                 const std::function<void(const QString&)>& handedOver) {
    // The line is the hand-over itself: there is no reference to keep before it.
    if (handedOver)
        handedOver(QString());
    OutboxEntry entry;
    entry.time = Outbox::timeNow();
    entry.address = address;
    entry.text = text;
    entry.id = id;
    if (const std::optional<QString> failure = Outbox::append(entry))
        return SendResult{false, *failure, QString()};
    return SendResult{true, QString(), QString()};
}

SendState OutboxTransport::stateOf(const QString& id, const QString&) {
    const std::optional<bool> held = Outbox::holds(id);
    if (!held)
        return SendState::Unknown;
    return *held ? SendState::Gone : SendState::NotGone;
}

} // namespace plat
