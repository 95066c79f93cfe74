#pragma once

#include <QSet>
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

    // Whether a send under id stands in the outbox, on a whole line; none when the outbox cannot
    // be read.
    static std::optional<bool> holds(const QString& id);

    // The identifiers of the sends that stand in the outbox, on whole lines, and which file that
    // was, as it was (path, device, inode, size, change time); none when the outbox cannot be
    // read.
    struct Ids {
        QSet<QString> ids;
        QByteArray file;
    };
    // What tells one state of the outbox file from another, as Ids::file holds it.
    static QByteArray fileState();
    static std::optional<Ids> ids();
};

} // namespace plat
