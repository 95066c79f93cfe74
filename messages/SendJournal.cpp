#include "messages/SendJournal.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WriteAll.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace messages {
namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray lineOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

const char* const kUnansweredName = "unanswered.jsonl";

// The journal's folder, not through a symbolic link. -1 with the reason.
int openFolder(QString* why) {
    const QString folder = plat::Container::subdirectory(QStringLiteral("Journal"));
    const int dir = ::open(QFile::encodeName(folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        *why = QStringLiteral("%1: %2").arg(folder, reason(errno));
    return dir;
}

// Opens the journal, neither it nor its folder through a symbolic link. -1 with the reason.
int openJournal(int flags, QString* why) {
    const int dir = openFolder(why);
    if (dir < 0)
        return -1;
    const int fd = ::openat(dir, "sends.jsonl", flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int error = errno;
    if (fd >= 0 && (flags & O_CREAT))
        ::fsync(dir); // the file itself lasts across a power cut
    ::close(dir);
    if (fd < 0)
        *why = QStringLiteral("%1: %2").arg(SendJournal::path(), reason(error));
    return fd;
}

// Writes a file of the journal's folder whole: a temporary beside it, flushed, renamed over it.
bool replaceInFolder(const char* name, const QByteArray& bytes, QString* why) {
    const int dir = openFolder(why);
    if (dir < 0)
        return false;
    const QByteArray temporary = QByteArray(".") + name + ".new";
    const int fd = ::openat(dir, temporary.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && plat::writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (ok && ::renameat(dir, temporary.constData(), dir, name) != 0) {
        ok = false;
        error = errno;
    }
    if (ok)
        ::fsync(dir);
    else
        ::unlinkat(dir, temporary.constData(), 0);
    ::close(dir);
    if (!ok)
        *why = QStringLiteral("%1/%2: %3")
                   .arg(plat::Container::path() + QStringLiteral("/Journal"),
                        QString::fromLatin1(name), reason(error));
    return ok;
}

bool appendLines(const QByteArray& lines, bool flushed, QString* why) {
    const int fd = openJournal(O_WRONLY | O_APPEND, why);
    if (fd < 0)
        return false;
    const bool ok = plat::writeAll(fd, lines) && (!flushed || ::fsync(fd) == 0);
    if (!ok)
        *why = reason(errno);
    ::close(fd);
    return ok;
}

} // namespace

QString SendJournal::path() {
    return plat::Container::path() + QStringLiteral("/Journal/sends.jsonl");
}

QByteArray SendJournal::hashOf(const QByteArrayView& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::optional<SendJournal::Pass> SendJournal::read() {
    QFile file(path());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Pass> pass;
    auto sendOf = [&pass](const QString& id) -> Send* {
        for (Send& s : pass->sends)
            if (s.id == id)
                return &s;
        return nullptr;
    };
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.endsWith('\n'))
            break; // cut short by a crash: nothing after it was written
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.contains("pass")) {
            pass = Pass{};
            pass->pendingHash = o["pending"].toString().toLatin1();
            const QJsonObject h = o["history"].toObject();
            pass->history.length = qsizetype(h["length"].toInteger(-1));
            pass->history.hash = h["hash"].toString().toLatin1();
            pass->history.opens = h["opens"].toBool();
        } else if (!pass) {
            continue;
        } else if (o.contains("send")) {
            Send s;
            s.id = o["send"].toString();
            s.position = std::size_t(o["position"].toInteger());
            s.record = o["record"].toString().toUtf8();
            pass->sends.push_back(std::move(s));
        } else if (Send* s = sendOf(o["accepted"].toString())) {
            s->outcome = Outcome::Accepted;
        } else if (Send* f = sendOf(o["failed"].toString())) {
            f->outcome = Outcome::Failed;
        } else if (Send* r = sendOf(o["handedOver"].toString())) {
            r->reference = o["reference"].toString();
        }
    }
    return pass;
}

bool SendJournal::begin(const Pass& pass, QString* why) {
    QByteArray lines =
        lineOf(QJsonObject{{"pass", 1},
                           {"pending", QString::fromLatin1(pass.pendingHash)},
                           {"history", QJsonObject{{"length", qint64(pass.history.length)},
                                                   {"hash", QString::fromLatin1(pass.history.hash)},
                                                   {"opens", pass.history.opens}}}});
    for (const Send& s : pass.sends)
        lines += lineOf(QJsonObject{{"send", s.id},
                                    {"position", qint64(s.position)},
                                    {"record", QString::fromUtf8(s.record)}});
    const int fd = openJournal(O_WRONLY | O_CREAT | O_TRUNC, why);
    if (fd < 0)
        return false;
    const bool ok = plat::writeAll(fd, lines) && ::fsync(fd) == 0;
    if (!ok) {
        *why = reason(errno);
        // Half a pass is no pass: the sends it names were never started.
        if (::ftruncate(fd, 0) == 0)
            ::fsync(fd);
    }
    ::close(fd);
    return ok;
}

void SendJournal::note(const QString& id, Outcome outcome) {
    const char* key = outcome == Outcome::Accepted ? "accepted" : "failed";
    QString why;
    if (!appendLines(lineOf(QJsonObject{{key, id}}), false, &why))
        plat::logError(QStringLiteral("cannot note a send in the journal: %1").arg(why));
}

bool SendJournal::noteReference(const QString& id, const QString& reference) {
    QString why;
    if (appendLines(lineOf(QJsonObject{{"handedOver", id}, {"reference", reference}}), true, &why))
        return true;
    plat::logError(QStringLiteral("cannot note a send's reference in the journal: %1").arg(why));
    return false;
}

bool SendJournal::clear(QString* why) {
    if (!plat::FileManager::fileExistsAtPath(path()))
        return true;
    const int fd = openJournal(O_WRONLY | O_TRUNC, why);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        *why = reason(errno);
    ::close(fd);
    return ok;
}

std::vector<SendJournal::Unanswered> SendJournal::unanswered() {
    std::vector<Unanswered> sends;
    QFile file(plat::Container::path() + QStringLiteral("/Journal/") +
               QString::fromLatin1(kUnansweredName));
    if (!file.open(QIODevice::ReadOnly))
        return sends;
    while (!file.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
        if (o["unanswered"].toString().isEmpty())
            continue;
        sends.push_back(Unanswered{o["unanswered"].toString(), o["reference"].toString(),
                                   o["record"].toString().toUtf8(), o["since"].toDouble()});
    }
    return sends;
}

bool SendJournal::keepUnanswered(const std::vector<Unanswered>& sends, QString* why) {
    QByteArray lines;
    for (const Unanswered& s : sends)
        lines += lineOf(QJsonObject{{"unanswered", s.id},
                                    {"reference", s.reference},
                                    {"record", QString::fromUtf8(s.record)},
                                    {"since", s.since}});
    return replaceInFolder(kUnansweredName, lines, why);
}

} // namespace messages
