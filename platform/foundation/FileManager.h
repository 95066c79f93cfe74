#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace plat {

class FileManager {
public:
    static bool fileExistsAtPath(const QString& path);
    // Writes a temporary file in the same folder, flushes it to disk, then renames it over
    // the path, so a reader finds the old file whole or the new one whole. The file is 0600.
    // False, with an error in the log naming the path and the reason, when any step failed.
    static bool writeAtomically(const QString& path, const QByteArray& bytes);
    // The same with the content written into the temporary file by writeContent(fd) as it is
    // made (a printer streaming into it), which returns 0 when it wrote it all, the errno of a
    // write that failed, or -1 when it gave up for a reason of its own, which it logs itself.
    static bool writeAtomically(const QString& path,
                                const std::function<int(int fd)>& writeContent);
    // Makes the folder and its missing parents, each 0700. False with an error in the log.
    static bool makePrivateDirectory(const QString& path);
};

// The application's container: --container DIR, else $VELLORO_SMS_CONTAINER, else
// $XDG_DATA_HOME/velloro-sms (~/.local/share/velloro-sms).
class Container {
public:
    static QString path();
    static void setPath(const QString& path); // from --container; empty goes back to the default
    // <container>/Documents, made (0700) on first use.
    static QString documentsDirectory();
    // <container>/NAME, made (0700) on first use.
    static QString subdirectory(const QString& name);
    // At start: the container and the program's folders in it (Documents, Telephony, Journal,
    // Contacts) with everything inside them made 0700 for folders and 0600 for files, and the
    // lock file 0600, where they are open to others (made so by another program, or an older
    // one). Nothing else in the container is touched, nor a shared (sticky) or another user's
    // container folder; symbolic links are not followed. Each one changed is named in the log.
    static void makePrivate();
};

// The Documents directory of the user domain, first entry (the application's search-path call).
QString documentDirectoryPath();
// path + "/" + component, as a path component is appended.
QString stringByAppendingPathComponent(const QString& path, const QString& component);

} // namespace plat
