#include "platform/telephony/Outbox.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WriteAll.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr char kFolder[] = "Telephony";
constexpr char kFileName[] = "outbox.jsonl";

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A JSON string literal, quotes and escapes included.
QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the surrounding [ ]
}

QByteArray lineOf(const OutboxEntry& entry) {
    QByteArray line = "{\"time\":" + jsonString(entry.time) +
                      ",\"address\":" + jsonString(entry.address) +
                      ",\"text\":" + jsonString(entry.text);
    if (!entry.serviceCenter.isNull())
        line += ",\"serviceCenter\":" + jsonString(entry.serviceCenter);
    if (!entry.id.isNull())
        line += ",\"id\":" + jsonString(entry.id);
    if (!entry.modemMessage.isNull())
        line += ",\"modemMessage\":" + jsonString(entry.modemMessage);
    return line + "}\n";
}

std::optional<OutboxEntry> entryOf(const QByteArray& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    const QJsonObject object = document.object();
    if (error.error != QJsonParseError::NoError || !object["time"].isString() ||
        !object["address"].isString() || !object["text"].isString())
        return std::nullopt;
    OutboxEntry entry;
    entry.time = object["time"].toString();
    entry.address = object["address"].toString();
    entry.text = object["text"].toString();
    if (object.contains("serviceCenter"))
        entry.serviceCenter = object["serviceCenter"].toString();
    if (object["id"].isString())
        entry.id = object["id"].toString();
    if (object["modemMessage"].isString())
        entry.modemMessage = object["modemMessage"].toString();
    return entry;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The outbox opened for appending, neither its folder nor itself followed through a symbolic
// link, and only when it is a plain file. -1 with errno set otherwise.
int openForAppend() {
    Container::subdirectory(QString::fromLatin1(kFolder));
    const QByteArray folder = QFile::encodeName(Container::path() + u'/' + kFolder);
    const Descriptor dir(
        ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0)
        return -1;
    // Non-blocking, so that a FIFO put in its place does not hold the sender up.
    const int fd =
        ::openat(dir.get(), kFileName,
                 O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// A line cut short (power lost in the middle of a write) is taken away, so that the next one
// does not run on from it. The size after it.
off_t cutTornTail(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return 0;
    off_t end = st.st_size;
    char last = 0;
    if (::pread(fd, &last, 1, end - 1) == 1 && last == '\n')
        return end;
    // Back to just after the last line feed.
    char buffer[4096];
    off_t at = end;
    while (at > 0) {
        const off_t from = at > off_t(sizeof buffer) ? at - off_t(sizeof buffer) : 0;
        const ssize_t n = ::pread(fd, buffer, std::size_t(at - from), from);
        if (n <= 0)
            break;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') {
                const off_t keep = from + i + 1;
                if (::ftruncate(fd, keep) == 0)
                    logError(QStringLiteral("the outbox ended in a line cut short; it was taken "
                                            "away"));
                return keep;
            }
        at = from;
    }
    if (::ftruncate(fd, 0) == 0)
        logError(QStringLiteral("the outbox held only a line cut short; it was taken away"));
    return 0;
}

std::mutex& appendMutex() {
    static std::mutex m;
    return m;
}

} // namespace

QString Outbox::path() {
    return Container::path() + u'/' + kFolder + u'/' + kFileName;
}

QString Outbox::timeNow() {
    const auto seconds = static_cast<qint64>(std::floor(Clock::now().unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QString> Outbox::append(const OutboxEntry& entry) {
    const QByteArray line = lineOf(entry);
    std::lock_guard lock(appendMutex());
    const Descriptor fd(openForAppend());
    if (fd.get() < 0)
        return QStringLiteral("the outbox %1 cannot be opened: %2").arg(path(), reason(errno));
    const off_t start = cutTornTail(fd.get());
    const bool written = writeAll(fd.get(), line);
    const int writeError = errno;
    if (written && ::fsync(fd.get()) == 0)
        return std::nullopt;
    const int error = written ? errno : writeError;
    // Whatever part of the line got in goes again, so that the outbox holds whole lines only.
    if (::ftruncate(fd.get(), start) != 0)
        logError(QStringLiteral("the outbox %1 could not be cut back after a failed write: %2")
                     .arg(path(), reason(errno)));
    return QStringLiteral("the outbox %1 cannot be written: %2").arg(path(), reason(error));
}

std::vector<OutboxEntry> Outbox::read() {
    std::vector<OutboxEntry> entries;
    QFile file(path());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return entries;
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        std::optional<OutboxEntry> entry = entryOf(line);
        if (!entry) {
            logError(QStringLiteral("outbox line %1 is not a send").arg(number));
            continue;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<bool> Outbox::holds(const QString& id) {
    const std::optional<Ids> found = ids();
    if (!found)
        return std::nullopt;
    return found->ids.contains(id);
}

QByteArray Outbox::fileState() {
    const QByteArray name = QFile::encodeName(path());
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return name;
    return name + ' ' + QByteArray::number(qulonglong(st.st_dev)) + ' ' +
           QByteArray::number(qulonglong(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_size)) + ' ' +
           QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

std::optional<Outbox::Ids> Outbox::ids() {
    Ids found;
    found.file = fileState();
    QFile file(path());
    if (!file.exists())
        return found;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Only a whole line counts: one cut short was never a send.
        if (!line.endsWith('\n') || !line.contains("\"id\""))
            continue;
        if (const std::optional<OutboxEntry> entry = entryOf(line); entry && !entry->id.isNull())
            found.ids.insert(entry->id);
    }
    return found;
}

} // namespace plat
