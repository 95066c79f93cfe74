#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <sys/types.h>

namespace plat::device {

// A descriptor of a local (AF_UNIX) stream socket of this user's, closed when it goes: the
// plain POSIX calls an instance needs to hear a later launch, with nothing of a network stack.
class LocalSocket {
public:
    LocalSocket() = default;
    explicit LocalSocket(int fd) : m_fd(fd) {}
    ~LocalSocket();
    LocalSocket(LocalSocket&& other) noexcept;
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    bool isValid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Listens at path, which is replaced when a socket is left there; the socket file is the
    // owner's alone (0600). Non-blocking. Invalid, with the reason in error, when it cannot.
    static LocalSocket listenAt(const QString& path, QString* error);
    // Connects to the socket at path, waiting until deadline while the listener's queue is
    // full. Non-blocking, like every socket made here: sendAll and readLine wait themselves.
    static LocalSocket connectTo(const QString& path, QDeadlineTimer deadline);
    // The longest path a socket can have (sockaddr_un's sun_path, less its final NUL).
    static qsizetype maximumPathLength();

    // A connection waiting on a listening socket, non-blocking; invalid when there is none.
    LocalSocket accept() const;
    // The user at the other end of a connection, or -1 when it cannot be told.
    uid_t peerUser() const;
    // Sends every byte (never raising SIGPIPE): false when the other end is gone or the
    // deadline passes first.
    bool sendAll(const QByteArray& bytes, QDeadlineTimer deadline = QDeadlineTimer::Forever) const;
    // What has arrived, without waiting; closed tells whether the other end has gone (or the
    // connection failed).
    QByteArray readAvailable(bool* closed) const;
    // What the other end sent up to and with the first newline, within limit bytes: empty when
    // it closed, sent limit bytes without a newline, or the deadline passed first.
    QByteArray readLine(qsizetype limit, QDeadlineTimer deadline) const;

private:
    int m_fd = -1;
};

} // namespace plat::device
