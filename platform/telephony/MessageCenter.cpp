#include "platform/telephony/MessageCenter.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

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
#include <unistd.h>

namespace plat {
namespace {

// A JSON string literal, quotes and escapes included.
QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the surrounding [ ]
}

QString isoNow() {
    const auto seconds = static_cast<qint64>(std::floor(Clock::now().unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace

MessageCenter& MessageCenter::sharedMessageCenter() {
    static MessageCenter center;
    return center;
}

QString MessageCenter::outboxPath() {
    return Container::path() + QStringLiteral("/Telephony/outbox.jsonl");
}

bool MessageCenter::sendSMSWithText(const QString& text, const QString& serviceCenter,
                                    const QString& address) {
    QByteArray line = "{\"time\":" + jsonString(isoNow()) + ",\"address\":" + jsonString(address) +
                      ",\"text\":" + jsonString(text);
    if (!serviceCenter.isNull())
        line += ",\"serviceCenter\":" + jsonString(serviceCenter);
    line += "}\n";

    std::lock_guard lock(m_mutex);
    Container::subdirectory(QStringLiteral("Telephony"));
    const QString path = outboxPath();
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        logError(QStringLiteral("cannot send to %1: the outbox %2 cannot be opened: %3")
                     .arg(address, path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // One write call per line, so that lines of concurrent senders never interleave; no
    // buffer of ours holds it back, so a reader sees the send once the call returns.
    ssize_t written;
    do {
        written = ::write(fd, line.constData(), static_cast<std::size_t>(line.size()));
    } while (written < 0 && errno == EINTR);
    const int writeError = errno;
    const bool whole = written == line.size();
    const bool flushed = whole && ::fsync(fd) == 0;
    ::close(fd);
    if (!whole || !flushed) {
        logError(QStringLiteral("cannot send to %1: the outbox %2 cannot be written: %3")
                     .arg(address, path,
                          whole ? QStringLiteral("flush failed")
                                : QString::fromLocal8Bit(
                                      std::strerror(written < 0 ? writeError : ENOSPC))));
        return false;
    }
    return true;
}

std::vector<OutboxEntry> MessageCenter::readOutbox() {
    std::vector<OutboxEntry> entries;
    QFile file(outboxPath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return entries;
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        const QJsonObject object = document.object();
        if (error.error != QJsonParseError::NoError || !object["time"].isString() ||
            !object["address"].isString() || !object["text"].isString()) {
            logError(QStringLiteral("outbox line %1 is not a send").arg(number));
            continue;
        }
        OutboxEntry entry;
        entry.time = object["time"].toString();
        entry.address = object["address"].toString();
        entry.text = object["text"].toString();
        if (object.contains("serviceCenter"))
            entry.serviceCenter = object["serviceCenter"].toString();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace plat
