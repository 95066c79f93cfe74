#include "screens/ShownList.h"

#include "messages/ListFiles.h"
#include "platform/foundation/Log.h"

#include <mutex>

namespace ShownList {

const plat::Value* recordAt(const std::shared_ptr<plat::Array>& list, int row) {
    if (!list || row < 0 || std::size_t(row) >= list->size())
        return nullptr;
    return &(*list)[std::size_t(row)];
}

void refill(plat::Array& list, const QString& path) {
    list.clear();
    messages::ListFiles::loadReadOnly(path, list);
}

bool deleteRow(plat::Array& list, int row, const QString& path) {
    if (row < 0 || std::size_t(row) >= list.size()) {
        plat::logError(QStringLiteral("a delete of row %1, which the shown list of %2 records "
                                      "does not hold")
                           .arg(row)
                           .arg(list.size()));
        return false;
    }
    std::lock_guard guard(messages::ListFiles::lock());
    list.erase(list.begin() + row);
    if (messages::ListFiles::rewrite(path, list))
        return true;
    plat::logError(QStringLiteral("the delete of row %1 could not be written to %2; the file "
                                  "keeps the record, and the next reload shows it again")
                       .arg(row)
                       .arg(path));
    return false;
}

} // namespace ShownList
