#include "platform/ui/device/InstanceGuard.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace plat::device {

namespace {

constexpr char kLockName[] = "velloro-sms.lock";
constexpr char kActivate[] = "activate\n";
constexpr char kAnswer[] = "ok\n";
constexpr qsizetype kLongestRequest = 256;
constexpr int kRequestTimeoutMs = 10000; // a client that sends nothing is not kept forever

// One later launch's connection, from its accept until it has sent its line, gone, or taken
// too long. Deleted (deleteLater) when done; its socket closes with it.
class LaterLaunch : public QObject {
public:
    LaterLaunch(LocalSocket socket, QObject* parent)
        : QObject(parent), m_socket(std::move(socket)),
          m_notifier(m_socket.fd(), QSocketNotifier::Read, this) {
        QTimer::singleShot(kRequestTimeoutMs, this, [this] { finish(); });
    }
    const LocalSocket& socket() const { return m_socket; }
    QSocketNotifier& notifier() { return m_notifier; }

    // The line sent so far, once it is whole; empty while it is not.
    QByteArray readLine(bool* gone) {
        m_buffer += m_socket.readAvailable(gone);
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0 && m_buffer.size() >= kLongestRequest)
            *gone = true;
        return end >= 0 ? m_buffer.left(end + 1) : QByteArray();
    }
    void finish() {
        m_notifier.setEnabled(false);
        deleteLater();
    }

private:
    LocalSocket m_socket;
    QSocketNotifier m_notifier;
    QByteArray m_buffer;
};

QString canonicalOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

InstanceGuard::InstanceGuard(QString containerPath, QObject* parent)
    : QObject(parent), m_container(std::move(containerPath)) {}

InstanceGuard::~InstanceGuard() {
    if (m_listener.isValid()) {
        m_listenerNotifier.reset();
        m_listener = LocalSocket();
        ::unlink(QFile::encodeName(serverNameFor(m_canonical)).constData());
    }
    if (m_lock)
        m_lock->unlock();
}

QString InstanceGuard::serverNameFor(const QString& containerPath) {
    const QByteArray hash =
        QCryptographicHash::hash(canonicalOf(containerPath).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name =
        QStringLiteral("velloro-sms-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(name);
    return QDir(QDir::tempPath()).filePath(name);
}

InstanceGuard::Outcome InstanceGuard::claim(int timeoutMs, bool mayHandOver) {
    if (m_holding)
        return Outcome::First;
    if (!FileManager::makePrivateDirectory(m_container))
        return Outcome::Failed;
    m_canonical = canonicalOf(m_container);
    m_lock =
        std::make_unique<ContainerLock>(QDir(m_canonical).filePath(QString::fromLatin1(kLockName)));

    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QString error;
        const ContainerLock::Result result = m_lock->tryLock(&error);
        if (result == ContainerLock::Result::Taken) {
            take();
            return Outcome::First;
        }
        if (result == ContainerLock::Result::Failed) {
            logError(QStringLiteral("cannot take the container's lock %1: %2")
                         .arg(m_lock->fileName(), error));
            return Outcome::Failed;
        }
        m_holderPid = m_lock->holderPid();
        if (!mayHandOver) {
            logError(QStringLiteral("the container %1 is in use by another instance (pid %2)")
                         .arg(m_canonical)
                         .arg(m_holderPid));
            return Outcome::Failed;
        }
        const int left = int(deadline.remainingTime());
        if (handOver(std::min(left, 1000)))
            return Outcome::HandedOver;
        if (deadline.hasExpired())
            break;
        // The holder may be starting up (not listening yet) or ending (lock about to go).
        QThread::msleep(50);
    }
    logError(QStringLiteral("another instance (pid %1) holds the container %2 but does not answer")
                 .arg(m_holderPid)
                 .arg(m_canonical));
    return Outcome::Failed;
}

void InstanceGuard::take() {
    m_holding = true;
    m_holderPid = QCoreApplication::applicationPid();
    listen();
}

void InstanceGuard::listen() {
    const QString name = serverNameFor(m_canonical);
    // We hold the lock, so a socket of that name was left by an instance that died: listenAt
    // replaces it.
    QString error;
    m_listener = LocalSocket::listenAt(name, &error);
    if (!m_listener.isValid()) {
        logError(QStringLiteral("cannot listen for later launches on %1: %2").arg(name, error));
        return;
    }
    m_listenerNotifier = std::make_unique<QSocketNotifier>(m_listener.fd(), QSocketNotifier::Read);
    connect(m_listenerNotifier.get(), &QSocketNotifier::activated, this,
            &InstanceGuard::acceptLaterLaunches);
}

bool InstanceGuard::handOver(int timeoutMs) {
    const QDeadlineTimer deadline(std::max(timeoutMs, 1));
    const LocalSocket socket = LocalSocket::connectTo(serverNameFor(m_canonical), deadline);
    // Only an instance of this user's is told anything (in the shared temporary folder anyone
    // could have put a socket of that name).
    if (!socket.isValid() || socket.peerUser() != ::getuid())
        return false;
    return socket.sendAll(kActivate, deadline) &&
           socket.readLine(kLongestRequest, deadline) == kAnswer;
}

void InstanceGuard::acceptLaterLaunches() {
    while (true) {
        LocalSocket socket = m_listener.accept();
        if (!socket.isValid())
            return;
        if (socket.peerUser() != ::getuid()) {
            logError(QStringLiteral("a connection from another user (uid %1) was refused")
                         .arg(qint64(socket.peerUser())));
            continue;
        }
        auto* launch = new LaterLaunch(std::move(socket), this); // deletes itself when done
        connect(&launch->notifier(), &QSocketNotifier::activated, launch, [this, launch] {
            bool gone = false;
            const QByteArray line = launch->readLine(&gone);
            if (line.isEmpty() && !gone)
                return;
            if (line == kActivate) {
                launch->socket().sendAll(kAnswer, QDeadlineTimer(1000));
                emit activationRequested();
            } else if (!line.isEmpty()) {
                logError(QStringLiteral("a later launch sent an unknown request: %1")
                             .arg(QString::fromUtf8(line.left(80)).trimmed()));
            }
            launch->finish();
        });
    }
}

} // namespace plat::device
