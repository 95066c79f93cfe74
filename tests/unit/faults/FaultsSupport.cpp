/*
 * Supplies the fault tests with sender passes in child processes, raw file access, Linux mounts
 * that undo themselves and a file that uses up a disk's free space. The Mount functions return
 * null and set the error text on failure; otherwise the returned object owns its mount until it is
 * destroyed. DiskFiller depends on m_fd and m_filled matching its file, so fill, leaveFree and
 * release update them together.
 */
#include "FaultsSupport.h"

#include "platform/ui/controls/ViewAnimation.h"

#include "messages/SenderPass.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace faults_test {

// Returns the child's pid once the child is running and about to begin its pass. The caller has to
// wait for the child, as microsOfAPassInChild does.
pid_t startPassInChild(const QString& pendingPath, const QString& historyPath) {
    int started[2];
    if (::pipe(started) != 0)
        ::_exit(2);
    const pid_t child = ::fork();
    if (child == 0) {
        (void)!::write(started[1], "s", 1);
        // The child leaves by _exit right after the pass, so it does not run the exit handlers it
        // inherited from the test program.
        messages::SenderPass::run(pendingPath, historyPath);
        ::_exit(0);
    }
    // Blocks until the child writes its byte, which keeps the time of the fork out of what a
    // caller measures next.
    char byte;
    (void)!::read(started[0], &byte, 1);
    ::close(started[0]);
    ::close(started[1]);
    return child;
}

long long microsOfAPassInChild(const QString& pendingPath, const QString& historyPath) {
    const pid_t child = startPassInChild(pendingPath, historyPath);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// An empty result means that mounts can be made.
QString whyMountsAreUnavailable() {
    // The tests' other road, where mounts cannot be made, can be taken on purpose.
    if (qEnvironmentVariableIsSet("VELLORO_TEST_NO_MOUNTS"))
        return QStringLiteral("mounts are turned off (VELLORO_TEST_NO_MOUNTS)");
    if (::geteuid() != 0)
        return QStringLiteral("mounting a small or read-only file system needs root");
    // The trial mount runs once per process and its answer is reused. It is needed because root
    // may lack the right to mount, for instance in a container.
    static const QString probe = [] {
        QTemporaryDir dir;
        const QByteArray at = QFile::encodeName(dir.path());
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=4k") != 0)
            return QStringLiteral("this root may not mount file systems here: %1")
                .arg(QString::fromLocal8Bit(strerror(errno)));
        ::umount2(at.constData(), MNT_DETACH);
        return QString();
    }();
    return probe;
}

std::unique_ptr<Mount> Mount::tmpfs(const QString& at, long long bytes, QString* error) {
    const QByteArray path = QFile::encodeName(at);
    // For 512 * 1024 bytes this gives "size=524288,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
        0) {
        *error = QStringLiteral("mount tmpfs at %1: %2").arg(at, strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<Mount>(new Mount(path));
}

std::unique_ptr<Mount> Mount::readOnly(const QString& folder, QString* error) {
    const QByteArray path = QFile::encodeName(folder);
    // Binding the folder onto itself makes it a mount point, so it can turn read-only while the
    // rest of the file system stays writable.
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        *error = QStringLiteral("bind %1: %2").arg(folder, strerror(errno));
        return nullptr;
    }
    // Owned before the remount, so a failure there also removes the bind.
    std::unique_ptr<Mount> mount(new Mount(path));
    // A second call is needed because Linux ignores the read-only flag on the call that makes a
    // bind.
    if (::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
        0) {
        *error = QStringLiteral("remount %1 read-only: %2").arg(folder, strerror(errno));
        return nullptr;
    }
    return mount;
}

std::unique_ptr<Mount> Mount::bind(const QString& from, const QString& at, QString* error) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray path = QFile::encodeName(at);
    if (::mount(source.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        *error = QStringLiteral("bind %1 at %2: %3").arg(from, at, strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<Mount>(new Mount(path));
}

Mount::~Mount() {
    // A plain unmount fails while something in the mount is in use; the lazy one detaches it from
    // the tree at once.
    if (::umount(m_at.constData()) != 0)
        ::umount2(m_at.constData(), MNT_DETACH);
}

DiskFiller::DiskFiller(const QString& folder)
    : m_folder(folder), m_path(QFile::encodeName(folder + "/.filler")) {}

DiskFiller::~DiskFiller() {
    release();
}

long long DiskFiller::freeBytes(const QString& folder) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0)
        return -1;
    // Counts the blocks open to unprivileged users: 3 blocks of 4096 bytes give 12288.
    return static_cast<long long>(s.f_bavail) * static_cast<long long>(s.f_frsize);
}

bool DiskFiller::fill() {
    if (m_fd < 0)
        m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    const std::vector<char> block(4096, 'f');
    ::lseek(m_fd, 0, SEEK_END);
    for (;;) {
        const ssize_t n = ::write(m_fd, block.data(), block.size());
        if (n <= 0)
            break;
        // A write may be partial, so the bytes really written are added, and the loop goes on
        // until a write takes nothing.
        m_filled += n;
    }
    // errno is tested first, before statvfs can change it.
    return errno == ENOSPC && freeBytes(m_folder) == 0;
}

bool DiskFiller::leaveFree(long long bytes) {
    if (!fill())
        return false;
    // The disk is full at this point, so calls do not add up. With 40960 bytes filled and 12288
    // asked for, the file is cut to 28672; asked for more than it holds, it is emptied.
    const long long keep = m_filled > bytes ? m_filled - bytes : 0;
    if (::ftruncate(m_fd, keep) != 0)
        return false;
    m_filled = keep;
    return true;
}

void DiskFiller::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Marks the filler as closed, so a second release does nothing and a later fill opens a
        // new file.
        m_fd = -1;
        ::unlink(m_path.constData());
        m_filled = 0;
    }
}

QStringList sends() {
    QStringList out;
    for (const auto& e : plat::MessageCenter::readOutbox())
        out.append(e.address + ":" + e.text);
    return out;
}

// A number that was never sent to has no entry, rather than a count of 0.
std::map<QString, int> sendsPerNumber() {
    std::map<QString, int> out;
    for (const auto& e : plat::MessageCenter::readOutbox())
        ++out[e.address];
    return out;
}

void FaultsTest::SetUp() {
    FreshContainer::SetUp();
    plat::Application::sharedApplication().resetForTesting();
    plat::Clock::freeze(kNow);
    plat::Application::sharedApplication().clearPresentedNotifications();
}

// Runs in the reverse order of SetUp, so the application is reset before the base class's
// TearDown.
void FaultsTest::TearDown() {
    plat::Application::sharedApplication().clearPresentedNotifications();
    plat::Application::sharedApplication().resetForTesting();
    FreshContainer::TearDown();
}

void FaultsTest::writeList(const QString& path, const plat::Array& list) {
    ASSERT_TRUE(messages::ListFiles::rewrite(path, list)) << path.toStdString();
}

std::optional<plat::Array> FaultsTest::readList(const QString& path) {
    return plat::PropertyList::readArrayFile(path);
}

} // namespace faults_test
