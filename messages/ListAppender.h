#pragma once

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace messages {

// The bytes of a list file as the list files' writer lays them out, cut where records go: the
// part before the first record (base, and whether the list's array is still in its empty form
// and must be opened), then the records, then the closing tags. Built from the writer's own
// output, so that it follows whatever the writer writes.
class ListLayout {
public:
    // The layout of the bytes a load read, when they are in the writer's layout; none else
    // (another writer's file, a byte-order mark, UTF-16, binary).
    static std::optional<ListLayout> of(const QByteArray& bytes);

    // Where records are put: the bytes before it, and whether the array is empty and written
    // in its short form, which a first record must open.
    qsizetype insertAt() const { return m_insertAt; }
    bool opens() const { return m_opens; }

    // A record's bytes as the writer places it in a list.
    static QByteArray recordBytes(const plat::Value& record);
    // The record those bytes hold; none when they hold no record.
    static std::optional<plat::Value> recordFrom(const QByteArray& recordBytes);

    // The bytes of the list whose part before its records is base (of a layout that opens or
    // not), followed by these records' bytes: what a rewrite of that longer list writes.
    static QByteArray assemble(const QByteArray& base, bool opens,
                               const std::vector<QByteArray>& records);

    // The closing bytes after n records appended at a layout.
    QByteArray tailAfter(std::size_t appended) const;
    // The bytes that go in at the end of n records to add one more.
    QByteArray headOfNext(std::size_t appended) const;

private:
    ListLayout(qsizetype insertAt, bool opens) : m_insertAt(insertAt), m_opens(opens) {}
    qsizetype m_insertAt;
    bool m_opens;
};

// Appends records to a list file in place, before its closing tags, so that a pass does not
// rewrite thousands of records for each one it adds. After each append the file holds exactly
// what a rewrite of the longer list would; an append that fails leaves the file as it was.
// The appends are not flushed one by one (flush() does): whoever appends keeps enough elsewhere
// to put the file right after a crash.
class ListAppender {
public:
    // The file at path, whose bytes as loaded are in the writer's layout.
    ListAppender(QString path, ListLayout layout, qsizetype size);
    ~ListAppender();
    ListAppender(const ListAppender&) = delete;
    ListAppender& operator=(const ListAppender&) = delete;

    // False, with the reason, when the record could not be added; the file is as before.
    bool append(const QByteArray& recordBytes, QString* why);
    // Takes the last record appended away again. False, with the reason, when it could not.
    bool takeBackLast(QString* why);
    // Flushes what was appended to disk.
    bool flush(QString* why);

    std::size_t appended() const { return m_lengths.size(); }

private:
    bool open(QString* why);
    qsizetype endOfRecords() const;
    bool putTail(QString* why);

    QString m_path;
    ListLayout m_layout;
    qsizetype m_originalSize;
    std::vector<qsizetype> m_lengths;
    int m_fd = -1;
};

} // namespace messages
