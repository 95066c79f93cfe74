#include "platform/ui/device/ContainerLock.h"

#include "platform/foundation/WriteAll.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::device {

ContainerLock::Result ContainerLock::tryLock(QString* error) {
    if (m_fd >= 0)
        return Result::Taken;
    const QByteArray path = QFile::encodeName(m_path);
    auto failed = [&] {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    };
    // A holder removes the file before it lets go: a lock taken on a file that is no longer
    // the one at the path is taken again on the new one.
    while (true) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return failed();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            const Result result = held ? Result::Held : failed();
            ::close(fd);
            return result;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            m_fd = fd;
            break;
        }
        ::close(fd);
    }
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    replaceContents(m_fd, QByteArray::number(qint64(::getpid())) + '\n');
    return Result::Taken;
}

void ContainerLock::unlock() {
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData()); // while still held: see tryLock
    ::close(m_fd);
    m_fd = -1;
}

qint64 ContainerLock::holderPid() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine(32).trimmed().toLongLong();
}

} // namespace plat::device
