#include "platform/ui/device/LocalSocket.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace plat::device {

namespace {

bool fillAddress(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Waits until fd is ready for events or the deadline passes; false on the deadline.
bool waitFor(int fd, short events, QDeadlineTimer deadline) {
    while (true) {
        pollfd p{fd, events, 0};
        const qint64 left =
            deadline.isForever() ? -1 : std::max<qint64>(deadline.remainingTime(), 0);
        const int n = ::poll(&p, 1, int(std::min<qint64>(left, 60000)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
        if (n == 0 && !deadline.isForever() && deadline.hasExpired())
            return false;
    }
}

} // namespace

LocalSocket::~LocalSocket() {
    if (m_fd >= 0)
        ::close(m_fd);
}

LocalSocket::LocalSocket(LocalSocket&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

qsizetype LocalSocket::maximumPathLength() {
    return qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
}

LocalSocket LocalSocket::listenAt(const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return LocalSocket();
    };
    sockaddr_un address;
    if (!fillAddress(path, address))
        return fail(QStringLiteral("the path is longer than a local socket's %1 bytes")
                        .arg(maximumPathLength()));
    LocalSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid())
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(address.sun_path);
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Whoever connects in the moment before this is still asked who they are (peerUser).
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.fd(), 16) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(address.sun_path);
        return fail(why);
    }
    return socket;
}

LocalSocket LocalSocket::connectTo(const QString& path, QDeadlineTimer deadline) {
    sockaddr_un address;
    if (!fillAddress(path, address))
        return LocalSocket();
    LocalSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid())
        return LocalSocket();
    // Non-blocking: a listener whose queue is full answers EAGAIN, and is asked again.
    while (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
           0) {
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || deadline.hasExpired())
            return LocalSocket();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return socket;
}

LocalSocket LocalSocket::accept() const {
    while (true) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0 || errno != EINTR)
            return LocalSocket(fd);
    }
}

uid_t LocalSocket::peerUser() const {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return uid_t(-1);
    return credentials.uid;
}

bool LocalSocket::sendAll(const QByteArray& bytes, QDeadlineTimer deadline) const {
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::send(m_fd, data, left, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            left -= std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(m_fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

QByteArray LocalSocket::readAvailable(bool* closed) const {
    QByteArray bytes;
    *closed = false;
    char buffer[256];
    while (true) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            bytes.append(buffer, qsizetype(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            *closed = n == 0 || errno != EAGAIN;
            return bytes;
        }
    }
}

QByteArray LocalSocket::readLine(qsizetype limit, QDeadlineTimer deadline) const {
    QByteArray line;
    while (true) {
        bool closed = false;
        line += readAvailable(&closed);
        if (const qsizetype end = line.indexOf('\n'); end >= 0 && end < limit)
            return line.left(end + 1);
        if (line.size() >= limit || closed || !waitFor(m_fd, POLLIN, deadline))
            return QByteArray();
    }
}

} // namespace plat::device
