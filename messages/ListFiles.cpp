#include "messages/ListFiles.h"

#include "platform/foundation/FileManager.h"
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
    std::optional<plat::Array> list = plat::PropertyList::readArrayFile(path);
    report(list ? LoadOutcome::Loaded : LoadOutcome::Unreadable);
    return list;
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
    return plat::PropertyList::writeFile(plat::Value(list), path);
}

void ListFiles::postListChanged() {
    plat::NotificationCenter::defaultCenter().postNotificationName(kSmsListChanged);
}

} // namespace messages
