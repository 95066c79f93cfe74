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
    // Read again whenever the file is another or has changed since.
    if (!m_read || Outbox::fileState() != m_read->file)
        m_read = Outbox::ids();
    if (!m_read)
        return SendState::Unknown;
    return m_read->ids.contains(id) ? SendState::Gone : SendState::NotGone;
}

} // namespace plat
