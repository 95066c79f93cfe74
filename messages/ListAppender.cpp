/*
 * Adds records to an XML list file by writing over its closing tags with the new record and fresh
 * closing tags. ListLayout learns from ListFiles::encode what surrounds the records and finds
 * where in a loaded file the next one goes. ListAppender opens the file at the first append and
 * works out each write position from the lengths of the records it has added. Taking a record
 * back, or undoing a failed append, puts the closing bytes back at the end of the remaining
 * records and cuts off the rest. No lock is taken here.
 */
#include "messages/ListAppender.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"

#include "platform/foundation/WriteAll.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace messages {
namespace {

const QByteArray kOpening = "<array>\n";
const QByteArray kClosing = "</array>\n</plist>\n";

// What the writer puts before the list's array, and after it when it is empty; learnt from the
// writer itself, and valid only when its output for one and two records is cut as expected.
struct WriterShape {
    QByteArray header;
    QByteArray emptyTail;
    bool valid = false;
};

// Built once, by the first caller. An early return leaves valid false, and ListLayout::of() then
// gives no layout.
const WriterShape& shape() {
    static const WriterShape s = [] {
        WriterShape w;
        const QByteArray empty = ListFiles::encode({});
        const qsizetype at = empty.indexOf("<array/>");
        if (at <= 0)
            return w;
        w.header = empty.left(at);
        // This tail begins with the short array tag itself, so header and tail together are the
        // whole empty file.
        w.emptyTail = empty.mid(at);
        // The probe has an empty name and characters that XML must escape, so the check below
        // covers both.
        const plat::Value probe = makeRecord(plat::Date::fromUnixSeconds(0), QStringLiteral("1"),
                                             QString(""), QStringLiteral("a & <b>"));
        const QByteArray one = ListFiles::encode({probe});
        const QByteArray two = ListFiles::encode({probe, probe});
        // Header, opening and closing tags cancel out in the difference, which leaves the length
        // of one record.
        const qsizetype length = two.size() - one.size();
        const QByteArray record = one.mid(w.header.size() + kOpening.size(), length);
        w.valid = length > 0 && one == w.header + kOpening + record + kClosing &&
                  two == w.header + kOpening + record + record + kClosing;
        return w;
    }();
    return s;
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<ListLayout> ListLayout::of(const QByteArray& bytes) {
    const WriterShape& w = shape();
    if (!w.valid || !bytes.startsWith(w.header))
        return std::nullopt;
    // With the header already matched, equal size and a matching end mean that the file is exactly
    // the writer's empty list.
    if (bytes.size() == w.header.size() + w.emptyTail.size() && bytes.endsWith(w.emptyTail))
        return ListLayout(w.header.size(), true);
    // The size test keeps the opening and closing tags from overlapping in a short file. The
    // records in between are not looked at.
    if (bytes.size() >= w.header.size() + kOpening.size() + kClosing.size() &&
        bytes.mid(w.header.size(), kOpening.size()) == kOpening && bytes.endsWith(kClosing))
        return ListLayout(bytes.size() - kClosing.size(), false);
    return std::nullopt;
}

// Encodes a list of just this record and cuts off what surrounds it, which is right only for a
// valid shape.
QByteArray ListLayout::recordBytes(const plat::Value& record) {
    const WriterShape& w = shape();
    const QByteArray one = ListFiles::encode({record});
    const qsizetype from = w.header.size() + kOpening.size();
    return one.mid(from, one.size() - from - kClosing.size());
}

std::optional<plat::Value> ListLayout::recordFrom(const QByteArray& recordBytes) {
    std::optional<plat::Array> list =
        ListFiles::listFromBytes(shape().header + kOpening + recordBytes + kClosing);
    // Bytes that parse as no record, or as two, are refused too.
    if (!list || list->size() != 1)
        return std::nullopt;
    return std::move(list->front());
}

QByteArray ListLayout::assemble(const QByteArray& base, bool opens,
                                const std::vector<QByteArray>& records) {
    // An empty list keeps the short form, as the writer would write it.
    if (opens && records.empty())
        return base + shape().emptyTail;
    QByteArray out = base;
    out.reserve(base.size() + kOpening.size() + kClosing.size() +
                std::accumulate(records.begin(), records.end(), qsizetype(0),
                                [](qsizetype n, const QByteArray& r) { return n + r.size(); }));
    if (opens)
        out += kOpening;
    for (const QByteArray& r : records)
        out += r;
    return out + kClosing;
}

QByteArray ListLayout::tailAfter(std::size_t appended) const {
    return m_opens && appended == 0 ? shape().emptyTail : kClosing;
}

QByteArray ListLayout::headOfNext(std::size_t appended) const {
    return m_opens && appended == 0 ? kOpening : QByteArray();
}

ListAppender::ListAppender(QString path, ListLayout layout, qsizetype size)
    : m_path(std::move(path)), m_layout(layout), m_originalSize(size) {}

// Closing does not force the data to disk; flush() has to be called before.
ListAppender::~ListAppender() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ListAppender::open(QString* why) {
    if (m_fd >= 0)
        return true;
    // Without O_CREAT a missing file is an error, and O_NOFOLLOW refuses a symbolic link at the
    // path.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        *why = reason(errno);
        return false;
    }
    struct stat st {};
    // The descriptor is checked rather than the path, so the file examined is the one written to.
    // Every offset is computed from the loaded size.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != m_originalSize) {
        *why = QStringLiteral("the file changed since it was read");
        ::close(m_fd);
        // Lets a later append try to open the file again.
        m_fd = -1;
        return false;
    }
    return true;
}

// The opening tag counts only once a record follows it. With an insert position of 200 in an array
// to be opened, records of 90 and 110 bytes end at 200 + 8 + 90 + 110 = 408; with no records the
// end is 200.
qsizetype ListAppender::endOfRecords() const {
    qsizetype end =
        m_layout.insertAt() + m_layout.headOfNext(0).size() * (m_lengths.empty() ? 0 : 1);
    for (qsizetype length : m_lengths)
        end += length;
    return end;
}

bool ListAppender::putTail(QString* why) {
    const qsizetype end = endOfRecords();
    const QByteArray tail = m_layout.tailAfter(m_lengths.size());
    // The truncation removes what is left of a longer record beyond the new tail.
    if (!plat::writeAllAt(m_fd, tail, end) || ::ftruncate(m_fd, off_t(end + tail.size())) != 0) {
        *why = reason(errno);
        return false;
    }
    return true;
}

bool ListAppender::append(const QByteArray& recordBytes, QString* why) {
    if (!open(why))
        return false;
    // One record is enough to need the long closing form, hence tailAfter(1). The new bytes reach
    // past the old end of the file, so no truncation is needed.
    const QByteArray bytes =
        m_layout.headOfNext(m_lengths.size()) + recordBytes + m_layout.tailAfter(1);
    if (plat::writeAllAt(m_fd, bytes, endOfRecords())) {
        // Recorded only after the whole write succeeded; until then endOfRecords() still gives the
        // old end, which putTail() relies on after a failure.
        m_lengths.push_back(recordBytes.size());
        return true;
    }
    *why = reason(errno);
    // What got in is cut away again; within the file's old size, so it takes no new block.
    QString ignored;
    putTail(&ignored);
    return false;
}

bool ListAppender::takeBackLast(QString* why) {
    if (m_lengths.empty() || m_fd < 0)
        return true;
    // Removed first, because putTail() works from the remaining lengths. When the only record of
    // an opened array goes, the end moves back before the opening tag and the short form returns.
    m_lengths.pop_back();
    return putTail(why);
}

// With no file open nothing was written, which counts as success.
bool ListAppender::flush(QString* why) {
    if (m_fd < 0 || ::fsync(m_fd) == 0)
        return true;
    *why = reason(errno);
    return false;
}

} // namespace messages
