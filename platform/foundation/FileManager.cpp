/*
 * Writes files by replacement, makes folders that only their owner can enter, and finds and closes
 * off the container folder that holds the program's data. A write goes to a temporary file beside
 * the target, is flushed, and then renamed over it, so a reader sees the old content or the new,
 * not a mixture. Container works out its path on each request, from an explicit path kept under a
 * mutex or else from the environment. Its subfolders are made through FileManager when first asked
 * for, and makePrivate tightens the modes of what is already there.
 */
#include "platform/foundation/FileManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/WriteAll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder a path lies in, as it is written ("." for a bare name).
QString folderOf(const QString& path) {
    // "/a/b" gives "/a", "/a" gives "/", and "a" gives ".". Both "/" and "." map to an end point,
    // on which the upward walk in makePrivateDirectory relies to stop.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

struct ContainerState {
    std::mutex mutex;
    // Empty while no path has been set, in which case the environment decides.
    QString explicitPath;
};

ContainerState& containerState() {
    static ContainerState s;
    return s;
}

QString environment(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

bool FileManager::fileExistsAtPath(const QString& path) {
    if (path.isEmpty())
        return false;
    // stat follows links, so a link to nothing counts as missing. A folder counts as existing, and
    // a path that cannot be examined does not.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool FileManager::writeAtomically(const QString& path, const QByteArray& bytes) {
    return writeAtomically(path, [&bytes](int fd) { return writeAll(fd, bytes) ? 0 : errno; });
}

// writeContent returns 0 for success, a positive errno to have the failure logged here, or a
// negative number to have the file dropped without a message. It must leave fd open, as the flush
// and the close follow here.
bool FileManager::writeAtomically(const QString& path,
                                  const std::function<int(int fd)>& writeContent) {
    if (path.isEmpty()) {
        logError(QStringLiteral("cannot write a file without a path"));
        return false;
    }
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(folderOf(path));
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // For "/a/list" the template is "/a/.list.XXXXXX"; mkstemp replaces the X's in this buffer,
    // which then holds the real name.
    QByteArray temporary = folder + "/." + QFile::encodeName(name) + ".XXXXXX";

    auto fail = [&](const QString& step, int error) {
        logError(QStringLiteral("cannot write %1: %2: %3").arg(path, step, reason(error)));
        return false;
    };

    // mkstemp makes the file 0600 whatever the umask, which is what a private list wants.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(QStringLiteral("temporary file"), errno);
    // The error comes in by value, taken before close and unlink can overwrite errno.
    auto discard = [&](const QString& step, int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(step, error);
    };
    // The new file takes the old one's place with its own mode, so the target ends up 0600
    // whatever it was before.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return discard(QStringLiteral("permissions"), errno);
    if (const int error = writeContent(fd); error != 0) {
        if (error > 0)
            return discard(QStringLiteral("write"), error);
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    // The content must reach the disk before the rename, or a power cut could leave the target's
    // name on a file with missing data.
    if (::fsync(fd) != 0)
        return discard(QStringLiteral("flush"), errno);
    // discard is not used here, since it would close the descriptor a second time, and another
    // thread may have been given that number meanwhile.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(QStringLiteral("close"), error);
    }
    // Replaces the target in one step; if it fails, the old file is still whole. A target that is
    // a link is itself replaced, not the file it points to.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(QStringLiteral("rename"), error);
    }
    // The rename itself lasts across a power cut only once the folder is flushed too.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or flush the folder does not fail the write: the new content is already in
    // place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileManager::makePrivateDirectory(const QString& path) {
    if (path.isEmpty()) {
        logError(QStringLiteral("cannot make a folder without a path"));
        return false;
    }
    const QString clean = QDir::cleanPath(path);
    // Each missing folder from the top down, so that every one we make is 0700.
    QStringList missing;
    QString walk = clean;
    // With only "/a" present, "/a/b/c" collects "/a/b" and then "/a/b/c", parents first. Folders
    // that already exist are not collected and keep their modes.
    while (!walk.isEmpty() && !fileExistsAtPath(walk)) {
        missing.prepend(walk);
        const QString parent = folderOf(walk);
        if (parent == walk || parent == QStringLiteral("."))
            break;
        walk = parent;
    }
    for (const QString& folder : missing) {
        const QByteArray encoded = QFile::encodeName(folder);
        // EEXIST is no failure: another thread or process may have made the folder since the check
        // above.
        if (::mkdir(encoded.constData(), S_IRWXU) != 0 && errno != EEXIST) {
            logError(QStringLiteral("cannot make folder %1: %2").arg(folder, reason(errno)));
            return false;
        }
        ::chmod(encoded.constData(), S_IRWXU); // the umask may have taken bits away
    }
    // An existing file at the path ends the walk at once with nothing to make; this check is what
    // turns it down.
    struct stat st {};
    if (::stat(QFile::encodeName(clean).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        logError(QStringLiteral("cannot make folder %1: %2").arg(clean, reason(ENOTDIR)));
        return false;
    }
    return true;
}

QString Container::path() {
    {
        // The lock covers only the explicit path and is released before the environment is read.
        auto& s = containerState();
        std::lock_guard lock(s.mutex);
        if (!s.explicitPath.isEmpty())
            return s.explicitPath;
    }
    const QString fromEnvironment = environment("VELLORO_SMS_CONTAINER");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    QString dataHome = environment("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome)) // relative values are ignored
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/velloro-sms"));
}

void Container::setPath(const QString& path) {
    auto& s = containerState();
    std::lock_guard lock(s.mutex);
    // A relative path is resolved now, so a later change of working directory does not move the
    // container. An empty path clears the setting.
    s.explicitPath = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

// Makes the container too if it is missing. The path is returned even when the folder could not be
// made; that failure is only logged, and the caller meets it on first use.
QString Container::subdirectory(const QString& name) {
    const QString folder = path() + u'/' + name;
    if (!FileManager::fileExistsAtPath(folder))
        FileManager::makePrivateDirectory(folder);
    return folder;
}

void Container::makePrivate() {
    const QByteArray root = QFile::encodeName(path());
    // Depth first, through descriptors opened without following links, so that a link can take
    // the walk nowhere outside.
    // In the container itself only what the program keeps there is ours to close: the container
    // may be a folder the user gave that holds other things too.
    const QList<QByteArray> ours = {"Documents", "Telephony", "Journal", "Contacts",
                                    "velloro-sms.lock"};
    std::function<void(int, const QByteArray&, bool)> walk = [&walk, &ours](int dir,
                                                                            const QByteArray& at,
                                                                            bool top) {
        // fdopendir takes over the descriptor and closedir closes it, so walk owns the dir it is
        // given on both ways out. One descriptor stays open for each level of depth.
        DIR* entries = ::fdopendir(dir);
        if (!entries) {
            ::close(dir);
            return;
        }
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == ".." || (top && !ours.contains(name)))
                continue;
            struct stat st {};
            if (::fstatat(::dirfd(entries), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                S_ISLNK(st.st_mode))
                continue;
            const QByteArray inner = at + '/' + name;
            if (S_ISDIR(st.st_mode)) {
                // O_NOFOLLOW is needed even after the check above: if the entry has become a link
                // since, the open fails and the entry is skipped.
                const int child = ::openat(::dirfd(entries), entry->d_name,
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0)
                    continue;
                // 077 selects the bits of group and others: 0755 leaves 055 and is changed to
                // 0700, while 0700 leaves 0 and is not touched or logged.
                if ((st.st_mode & 077) != 0 && ::fchmod(child, S_IRWXU) == 0)
                    logLine(QStringLiteral("the folder %1 was open to others (%2); it is private "
                                           "now")
                                .arg(QFile::decodeName(inner))
                                .arg(st.st_mode & 07777, 4, 8, QChar(u'0')));
                // A private folder is entered too, as its contents may still be open. Below the
                // top level, names are no longer filtered.
                walk(child, inner, false);
            } else if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 &&
                       ::fchmodat(::dirfd(entries), entry->d_name, S_IRUSR | S_IWUSR, 0) == 0) {
                logLine(QStringLiteral("the file %1 was open to others (%2); it is private now")
                            .arg(QFile::decodeName(inner))
                            .arg(st.st_mode & 07777, 4, 8, QChar(u'0')));
            }
        }
        ::closedir(entries);
    };
    // Without O_NOFOLLOW, so the container itself may be a link. If it cannot be opened, for one
    // because it does not exist yet, nothing is changed.
    const int top = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return;
    struct stat st {};
    // A shared folder (sticky, as /tmp is) or another user's is never closed.
    if (::fstat(top, &st) == 0 && (st.st_mode & 077) != 0 && (st.st_mode & S_ISVTX) == 0 &&
        st.st_uid == ::geteuid() && ::fchmod(top, S_IRWXU) == 0)
        logLine(QStringLiteral("the container %1 was open to others (%2); it is private now")
                    .arg(QFile::decodeName(root))
                    .arg(st.st_mode & 07777, 4, 8, QChar(u'0')));
    // Runs even when the container was left open, so the program's own folders inside a shared one
    // are still closed.
    walk(top, root, true);
}

QString Container::documentsDirectory() {
    return subdirectory(QStringLiteral("Documents"));
}

QString documentDirectoryPath() {
    return Container::documentsDirectory();
}

// Joining "a//b/" and "/c" first gives "a//b///c", then "a/b/c". The root "/" keeps its slash, as
// only results longer than one character lose a trailing one.
QString stringByAppendingPathComponent(const QString& path, const QString& component) {
    QString joined;
    if (path.isEmpty())
        joined = component;
    else if (component.isEmpty())
        joined = path;
    else
        joined = path + u'/' + component;
    // Runs of slashes become one, and a trailing slash goes, as path components are joined.
    QString out;
    out.reserve(joined.size());
    for (QChar c : joined) {
        if (c == u'/' && out.endsWith(u'/'))
            continue;
        out += c;
    }
    if (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    return out;
}

} // namespace plat
