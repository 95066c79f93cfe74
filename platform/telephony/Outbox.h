#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace plat {

// One send as the outbox keeps it.
struct OutboxEntry {
    QString time; // ISO 8601 UTC, whole seconds, of the device clock
    QString address;
    QString text;
    QString serviceCenter; // null when none was given
    QString id;            // the sender's identifier of the message; null on lines without one
    QString modemMessage;  // the modem's message (its ModemManager object path); null when the
                           // outbox alone carried it
};

// <container>/Telephony/outbox.jsonl: one JSON object per send, one per line,
// {"time": ..., "address": ..., "text": ..., "id": ...}, and "modemMessage" for one a modem
// sent. Whatever back end carried a message, its send is recorded here. Lines are written whole or
// not at all, and the file and its folder are opened without following symbolic links, so a line
// never lands outside the container.
class Outbox {
public:
    static QString path();
    // The device clock's time as a line holds it: ISO 8601 UTC, whole seconds.
    static QString timeNow();

    // Appends the send as one line and flushes it to disk. None when it is in the outbox; else
    // why not (the outbox is cut back to where the line began, so no half line stays).
    static std::optional<QString> append(const OutboxEntry& entry);

    // The sends, oldest first; lines that are not a send are skipped with an error in the log.
    static std::vector<OutboxEntry> read();

    // Whether a send under id stands in the outbox; none when the outbox cannot be read.
    static std::optional<bool> holds(const QString& id);
};

} // namespace plat
