#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace messages {

// The sends of a pass in flight, kept in <container>/Journal/sends.jsonl (one JSON object a
// line) so that a pass cut short anywhere is put right by the next: before a record moves, the
// pass writes and flushes which records it is about to send, each under its own identifier, and
// how the two list files stood; then, as it goes, what became of each send. Once both list files
// hold the pass's outcome the journal is emptied.
class SendJournal {
public:
    // How the sent history file stood before the pass appended to it: its first baseLength
    // bytes (with this hash) come before the records the pass adds; opens as in ListLayout.
    struct HistoryBase {
        qsizetype length = 0;
        QByteArray hash;
        bool opens = false;
    };

    enum class Outcome { InFlight, Accepted, Failed };

    struct Send {
        QString id;
        std::size_t position = 0; // in the pending list as the pass loaded it
        QByteArray record;        // the record's bytes as the list files' writer lays it out
        Outcome outcome = Outcome::InFlight;
        QString reference; // the back end's handle, once it gave one
    };

    struct Pass {
        QByteArray pendingHash; // of the pending list file's bytes as the pass loaded them
        HistoryBase history;
        std::vector<Send> sends;
    };

    static QString path();
    static QByteArray hashOf(const QByteArrayView& bytes);

    // The pass the journal holds; none when it is empty or missing. Lines cut short by a crash
    // are skipped.
    static std::optional<Pass> read();

    // Replaces the journal with a new pass and flushes it to disk. False, with the reason.
    static bool begin(const Pass& pass, QString* why);
    // What became of a send. Not flushed: a lost note only makes the next pass ask the message
    // centre instead.
    static void note(const QString& id, Outcome outcome);
    // The back end's reference of a send, flushed before the message can go.
    static bool noteReference(const QString& id, const QString& reference);
    // Empties the journal, flushed, so that an old pass never comes back after a power cut.
    static bool clear(QString* why);

    // A send that got no answer: handed over under reference, it may still go. It is kept
    // across passes (in <container>/Journal/unanswered.jsonl) until the message centre says
    // whether it went, and its record is not sent again meanwhile.
    struct Unanswered {
        QString id;
        QString reference;
        QByteArray record; // as in Send
        double since = 0;  // when it was handed over, in the device clock's seconds
    };
    static std::vector<Unanswered> unanswered();
    // Replaces the kept unanswered sends, all at once (a crash leaves the old list or the new),
    // flushed. False, with the reason.
    static bool keepUnanswered(const std::vector<Unanswered>& sends, QString* why);
};

} // namespace messages
