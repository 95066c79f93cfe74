#pragma once

#include "platform/foundation/Value.h"

#include <QString>

#include <mutex>
#include <optional>

namespace messages {

// The two list files in the Documents directory.
inline const QString kPendingListFileName = QStringLiteral("toBeSent.plist");
inline const QString kSentHistoryFileName = QStringLiteral("historySent.plist");

// Posted, with no object, after the editor changed the pending list and whenever the
// application becomes active; the list screens reload from file when they hear it.
inline const QString kSmsListChanged = QStringLiteral("sms list changed");

// What a load found at the path.
enum class LoadOutcome {
    NoFile,     // nothing there: an empty list
    Loaded,     // a property-list array: its records, in file order
    Unreadable, // a file that is not a property-list array: no list; it must not be rewritten
};

// Loads and rewrites of the list files. Every load, change and rewrite of a list file holds
// lock() from the load to the rewrite, so that a worker thread and a writer on the main thread
// never interleave and lose each other's change:
//
//     std::lock_guard guard(messages::ListFiles::lock());
//     std::optional<plat::Array> list = messages::ListFiles::loadChangeable(path);
//     if (list) { list->push_back(record); messages::ListFiles::rewrite(path, *list); }
class ListFiles {
public:
    // Process-wide and recursive, so that a holder may call the loads and rewrites below.
    static std::recursive_mutex& lock();

    // The path of a list file: the Documents directory (made on first use) and the file name,
    // joined as a path component. Owners' path operations compute it through this.
    static QString pathInDocuments(const QString& fileName);

    // A list of the reader's own: empty when no file exists, the records when the file holds
    // an array, none when it cannot be read as one (an error in the log names the file).
    static std::optional<plat::Array> loadChangeable(const QString& path,
                                                     LoadOutcome* outcome = nullptr);

    // The list that the bytes of a list file hold: none unless they are a property list whose
    // root is an array. The loads read files through it.
    static std::optional<plat::Array> listFromBytes(const QByteArray& bytes);

    // The read-only load: appends the file's records, in order, to a list the reader keeps;
    // appends nothing when there is no file or it cannot be read as an array.
    static LoadOutcome loadReadOnly(const QString& path, plat::Array& into);

    // Writes the whole list atomically: a reader finds the old file whole or the new one
    // whole. Creates the file when there is none. False, with an error in the log, when the
    // file could not be written; it then keeps its previous content.
    static bool rewrite(const QString& path, const plat::Array& list);

    // Posts kSmsListChanged on the default notification centre.
    static void postListChanged();
};

} // namespace messages
