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

// A list file as a load found it: its bytes (empty when there was no file or it could not be
// read) and the list they hold.
struct LoadedList {
    LoadOutcome outcome = LoadOutcome::NoFile;
    std::optional<plat::Array> list; // empty for NoFile, none for Unreadable
    QByteArray bytes;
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

    // The changeable load with the bytes it read, for a writer that appends in place.
    static LoadedList loadWithBytes(const QString& path);

    // The list that the bytes of a list file hold: none unless they are a property list whose
    // root is an array. The loads read files through it, handing their bytes over to be parsed
    // where they are. XML in UTF-8 with a byte-order mark or in UTF-16 (either byte order,
    // marked or not) reads as the same list in UTF-8 would.
    static std::optional<plat::Array> listFromBytes(QByteArray bytes);

    // The XML of a whole list, as a rewrite writes it.
    static QByteArray encode(const plat::Array& list);

    // The read-only load: appends the file's records, in order, to a list the reader keeps;
    // appends nothing when there is no file or it cannot be read as an array.
    static LoadOutcome loadReadOnly(const QString& path, plat::Array& into);

    // Writes the whole list atomically: a reader finds the old file whole or the new one
    // whole. Creates the file when there is none. False, with an error in the log, when the
    // file could not be written; it then keeps its previous content.
    static bool rewrite(const QString& path, const plat::Array& list);

    // Moves a list file that cannot be read out of the way, byte for byte, under a new name
    // beside it ("historySent.unreadable-20270328T093100Z.plist"), so that a new list can be
    // started without its bytes ever being overwritten. The new path; none, with an error in
    // the log, when it could not be moved.
    static std::optional<QString> setAside(const QString& path);

    // At start, before anything writes the lists: the temporary files of rewrites that a killed
    // process left beside the list files are removed. The number removed (each in the log).
    static int removeStaleTemporaries();

    // Posts kSmsListChanged on the default notification centre.
    static void postListChanged();
};

} // namespace messages
