#include "messages/ListFiles.h"

#include <QFile>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"

namespace messages {

std::recursive_mutex& ListFiles::lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

QString ListFiles::pathInDocuments(const QString& fileName) {
    return plat::stringByAppendingPathComponent(plat::documentDirectoryPath(), fileName);
}

std::optional<plat::Array> ListFiles::loadChangeable(const QString& path, LoadOutcome* outcome) {
    std::lock_guard guard(lock());
    auto report = [outcome](LoadOutcome o) {
        if (outcome)
            *outcome = o;
    };
    if (!plat::FileManager::fileExistsAtPath(path)) {
        report(LoadOutcome::NoFile);
        return plat::Array{};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        plat::logError(QStringLiteral("cannot read the list %1: %2").arg(path, file.errorString()));
        report(LoadOutcome::Unreadable);
        return std::nullopt;
    }
    std::optional<plat::Array> list = listFromBytes(file.readAll());
    if (!list)
        plat::logError(QStringLiteral("cannot read the list %1: it is not a property-list array; "
                                      "it is left as it is")
                           .arg(path));
    report(list ? LoadOutcome::Loaded : LoadOutcome::Unreadable);
    return list;
}

std::optional<plat::Array> ListFiles::listFromBytes(const QByteArray& bytes) {
    std::optional<plat::Value> root = plat::PropertyList::fromData(bytes);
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

bool ListFiles::rewrite(const QString& path, const plat::Array& list) {
    std::lock_guard guard(lock());
    return plat::PropertyList::writeFile(list, path);
}

void ListFiles::postListChanged() {
    plat::NotificationCenter::defaultCenter().postNotificationName(kSmsListChanged);
}

} // namespace messages
