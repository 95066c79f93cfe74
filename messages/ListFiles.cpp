#include "messages/ListFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <utility>

#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"

namespace messages {
namespace {

// Where the XML declaration at the start of the text names its encoding: the name's first and
// one past its last byte; none without one.
std::optional<std::pair<qsizetype, qsizetype>> declaredEncoding(const QByteArray& xml) {
    if (!xml.startsWith("<?xml"))
        return std::nullopt;
    const qsizetype end =
        QByteArrayView(xml).first(std::min(xml.size(), qsizetype(256))).indexOf("?>");
    if (end < 0)
        return std::nullopt;
    const qsizetype name = QByteArrayView(xml).first(end).indexOf("encoding=");
    if (name < 0)
        return std::nullopt;
    const qsizetype open = name + 9;
    const char quote = xml[open];
    const qsizetype close = xml.indexOf(quote, open + 1);
    if ((quote != '"' && quote != '\'') || close < open || close > end)
        return std::nullopt;
    return std::pair(open + 1, close);
}

// The text as UTF-8, its declaration saying so.
QByteArray declaredUtf8(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (const auto name = declaredEncoding(utf8))
        utf8.replace(name->first, name->second - name->first, "UTF-8");
    return utf8;
}

// XML another writer saved with a UTF-8 byte-order mark, in UTF-16 or in ISO-8859-1, as UTF-8
// without a mark and with the declaration saying so; other bytes as they are. A declaration's
// encoding must name what the bytes are, so UTF-16 needs its own.
QByteArray inUtf8(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    const bool bigMark = bytes.startsWith("\xFE\xFF"), littleMark = bytes.startsWith("\xFF\xFE");
    // Unmarked UTF-16 shows itself by the zero bytes around the '<' that XML begins with.
    const bool big = bigMark || bytes.startsWith(QByteArrayView("\0<", 2));
    const bool little = littleMark || bytes.startsWith(QByteArrayView("<\0", 2));
    if (big || little) {
        const qsizetype skip = bigMark || littleMark ? 2 : 0;
        const qsizetype units = (bytes.size() - skip) / 2;
        QString text(units, Qt::Uninitialized);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + skip;
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(big ? char16_t(data[2 * i] << 8 | data[2 * i + 1])
                                : char16_t(data[2 * i + 1] << 8 | data[2 * i]));
        return declaredUtf8(text);
    }
    // Latin-1, which Python's plistlib and other XML readers read where it is declared.
    if (const auto name = declaredEncoding(bytes)) {
        const QByteArray encoding = bytes.mid(name->first, name->second - name->first).toLower();
        if (encoding == "iso-8859-1" || encoding == "latin-1" || encoding == "latin1")
            return declaredUtf8(QString::fromLatin1(bytes));
    }
    return bytes;
}

} // namespace

std::recursive_mutex& ListFiles::lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

QString ListFiles::pathInDocuments(const QString& fileName) {
    return plat::stringByAppendingPathComponent(plat::documentDirectoryPath(), fileName);
}

namespace {

// The load; with keepBytes the file's bytes stay with the list, else they are handed over to
// the parse, which reads them where they are instead of in a copy.
LoadedList load(const QString& path, bool keepBytes) {
    std::lock_guard guard(ListFiles::lock());
    LoadedList loaded;
    if (!plat::FileManager::fileExistsAtPath(path)) {
        loaded.list = plat::Array{};
        return loaded;
    }
    loaded.outcome = LoadOutcome::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        plat::logError(QStringLiteral("cannot read the list %1: %2").arg(path, file.errorString()));
        return loaded;
    }
    QByteArray bytes = file.readAll();
    if (keepBytes)
        loaded.bytes = bytes;
    loaded.list = ListFiles::listFromBytes(std::move(bytes));
    if (!loaded.list)
        plat::logError(QStringLiteral("cannot read the list %1: it is not a property-list array; "
                                      "it is left as it is")
                           .arg(path));
    else
        loaded.outcome = LoadOutcome::Loaded;
    return loaded;
}

} // namespace

LoadedList ListFiles::loadWithBytes(const QString& path) {
    return load(path, true);
}

std::optional<plat::Array> ListFiles::loadChangeable(const QString& path, LoadOutcome* outcome) {
    LoadedList loaded = load(path, false);
    if (outcome)
        *outcome = loaded.outcome;
    return std::move(loaded.list);
}

std::optional<plat::Array> ListFiles::listFromBytes(QByteArray bytes) {
    std::optional<plat::Value> root = plat::PropertyList::fromData(inUtf8(std::move(bytes)));
    if (!root || !root->isArray())
        return std::nullopt;
    return std::move(*root).takeArray();
}

LoadOutcome ListFiles::loadReadOnly(const QString& path, plat::Array& into) {
    LoadOutcome outcome = LoadOutcome::NoFile;
    std::optional<plat::Array> list = loadChangeable(path, &outcome);
    if (list)
        into.insert(into.end(), std::make_move_iterator(list->begin()),
                    std::make_move_iterator(list->end()));
    return outcome;
}

QByteArray ListFiles::encode(const plat::Array& list) {
    return plat::PropertyList::toXml(plat::Value(list));
}

bool ListFiles::rewrite(const QString& path, const plat::Array& list) {
    std::lock_guard guard(lock());
    return plat::PropertyList::writeFile(list, path);
}

std::optional<QString> ListFiles::setAside(const QString& path) {
    std::lock_guard guard(lock());
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    QString extension;
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0) {
        extension = name.mid(dot);
        name.truncate(dot);
    }
    const QString stamp =
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(plat::Clock::now().unixSeconds())),
                                      QTimeZone::utc())
            .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString to = folder + name + QStringLiteral(".unreadable-") + stamp +
                           (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + extension;
        // Never over another file of that name.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                        RENAME_NOREPLACE) == 0) {
            plat::logError(QStringLiteral("the list %1 cannot be read; it was set aside as %2, as "
                                          "it was, and a new one is started")
                               .arg(path, to));
            return to;
        }
        if (errno != EEXIST)
            break;
    }
    plat::logError(QStringLiteral("the list %1 cannot be read, nor set aside: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return std::nullopt;
}

int ListFiles::removeStaleTemporaries() {
    std::lock_guard guard(lock());
    const QString folder = plat::documentDirectoryPath();
    int removed = 0;
    // The names the atomic rewrite gives them: a dot, the list's name, a dot, six characters.
    // Matched here, not by a name filter, which QDir turns into a regular expression (pcre2,
    // half a megabyte) at every launch.
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& list : {kPendingListFileName, kSentHistoryFileName}) {
        const QString prefix = u'.' + list + u'.';
        for (const QString& name : names)
            if (name.size() == prefix.size() + 6 && name.startsWith(prefix) &&
                QFile::remove(folder + u'/' + name)) {
                plat::logLine(QStringLiteral("a rewrite of %1 cut short left %2; it is removed")
                                  .arg(list, name));
                ++removed;
            }
    }
    return removed;
}

void ListFiles::postListChanged() {
    plat::NotificationCenter::defaultCenter().postNotificationName(kSmsListChanged);
}

} // namespace messages
