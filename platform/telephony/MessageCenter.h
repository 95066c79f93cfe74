#pragma once

#include <QString>

#include <mutex>
#include <vector>

namespace plat {

// One send as the outbox keeps it.
struct OutboxEntry {
    QString time; // ISO 8601 UTC, whole seconds, of the device clock
    QString address;
    QString text;
    QString serviceCenter; // null when none was given
};

// The telephony message centre. Each send is handed to the telephony system by appending it as
// one JSON line, {"time": ..., "address": ..., "text": ...}, to <container>/Telephony/outbox.jsonl
// (folder 0700, file 0600). Safe to call from any thread.
class MessageCenter {
public:
    static MessageCenter& sharedMessageCenter();

    // True once the line is in the outbox; false, with an error in the log, when it could not
    // be written. serviceCenter is null for none and is recorded only when given.
    bool sendSMSWithText(const QString& text, const QString& serviceCenter, const QString& address);

    // Tests and automation: the sends in the outbox, oldest first; lines that are not a send are
    // skipped with an error in the log.
    static std::vector<OutboxEntry> readOutbox();
    static QString outboxPath();

private:
    MessageCenter() = default;
    std::mutex m_mutex;
};

} // namespace plat
