#include "platform/ui/device/InstanceGuard.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace plat::device {

namespace {

constexpr char kLockName[] = "velloro-sms.lock";
constexpr char kActivate[] = "activate\n";
constexpr char kAnswer[] = "ok\n";

QString canonicalOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

InstanceGuard::InstanceGuard(QString containerPath, QObject* parent)
    : QObject(parent), m_container(std::move(containerPath)) {
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceGuard::answer);
}

InstanceGuard::~InstanceGuard() {
    m_server.close();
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
        std::make_unique<QLockFile>(QDir(m_canonical).filePath(QString::fromLatin1(kLockName)));
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);

    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (tryTake())
            return Outcome::First;
        if (m_lock->error() != QLockFile::LockFailedError) {
            logError(QStringLiteral("cannot take the container's lock %1: %2")
                         .arg(m_lock->fileName(), m_lock->error() == QLockFile::PermissionError
                                                      ? QStringLiteral("permission denied")
                                                      : QStringLiteral("unknown error")));
            return Outcome::Failed;
        }
        QString host, app;
        m_lock->getLockInfo(&m_holderPid, &host, &app);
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

bool InstanceGuard::tryTake() {
    if (!m_lock->tryLock(0))
        return false;
    QFile::setPermissions(m_lock->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_holding = true;
    m_holderPid = QCoreApplication::applicationPid();
    listen();
    return true;
}

void InstanceGuard::listen() {
    const QString name = serverNameFor(m_canonical);
    // We hold the lock, so a socket of that name was left by an instance that died.
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name))
        logError(QStringLiteral("cannot listen for later launches on %1: %2")
                     .arg(name, m_server.errorString()));
}

bool InstanceGuard::handOver(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverNameFor(m_canonical));
    const QDeadlineTimer deadline(std::max(timeoutMs, 1));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
        return false;
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return false;
        reply += socket.readAll();
    }
    return reply == kAnswer;
}

void InstanceGuard::answer() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 256)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine();
            if (line == kActivate) {
                socket->write(kAnswer);
                socket->flush();
                emit activationRequested();
            } else {
                logError(QStringLiteral("a later launch sent an unknown request: %1")
                             .arg(QString::fromUtf8(line.left(80)).trimmed()));
            }
            socket->disconnectFromServer();
        });
        // A client that sends nothing is not kept forever.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
    }
}

} // namespace plat::device
