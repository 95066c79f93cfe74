#pragma once

#include "platform/telephony/MessageTransport.h"
#include "platform/telephony/Outbox.h"

#include <optional>

namespace plat {

// The back end where no modem is: a message is handed to the telephony system by its line in
// the outbox (Outbox). Accepted once the line is on disk; failed, with the reason, when it could
// not be written whole. A message has gone when a line under its identifier stands there.
class OutboxTransport : public MessageTransport {
public:
    QString name() const override;
    SendResult send(const QString& id, const QString& address, const QString& text,
                    const std::function<void(const QString& reference)>& handedOver) override;
    SendState stateOf(const QString& id, const QString& reference) override;

private:
    // The outbox's identifiers as last read, so that settling a pass of a thousand sends reads
    // the file once, not once a send.
    std::optional<Outbox::Ids> m_read;
};

} // namespace plat
