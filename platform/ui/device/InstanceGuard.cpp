#include "platform/ui/device/InstanceGuard.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WriteAll.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Answers later launches on the guard's thread: accepts them, checks their user, reads their
// line, answers it and tells the guard. Lives on a thread of its own with its event loop.
class Answerer : public QObject {
    Q_OBJECT
public:
    // The listener is the guard's, which stops this thread before it closes it.
    explicit Answerer(const LocalSocket& listener) : m_listener(listener) {}
    void start() {
        m_notifier =
            std::make_unique<QSocketNotifier>(m_listener.fd(), QSocketNotifier::Read, this);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &Answerer::acceptAll);
    }

signals:
    void activationRequested();

private:
    void acceptAll() {
        while (true) {
            LocalSocket socket = m_listener.accept();
            if (!socket.isValid())
                break;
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
                    // Posted to the guard's thread before the launch hears its answer.
                    emit activationRequested();
                    launch->socket().sendAll(kAnswer, QDeadlineTimer(1000));
                } else if (!line.isEmpty()) {
                    logError(QStringLiteral("a later launch sent an unknown request: %1")
                                 .arg(QString::fromUtf8(line.left(80)).trimmed()));
                }
                launch->finish();
            });
        }
    }

    const LocalSocket& m_listener;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

QString canonicalOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// A file of this user's for a folder as it really is: $XDG_RUNTIME_DIR (private to the user)
// when there is one, else the temporary folder; the name carries the user and a hash of the
// folder's canonical path.
QString runtimePathFor(const QString& folder, const QString& suffix) {
    const QByteArray hash =
        QCryptographicHash::hash(canonicalOf(folder).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    const QString name = QStringLiteral("velloro-sms-%1-%2%3")
                             .arg(::getuid())
                             .arg(QString::fromLatin1(hash), suffix);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(name);
    return QDir(QDir::tempPath()).filePath(name);
}

// Holds the folder's lock for as long as the descriptor is open (the system lets it go when
// the process ends, however it ends), and names in it the server of its holder. -1 when another
// process holds it; then holder is its server.
int lockFolder(const QString& folder, const QString& server, QString* holder, QString* error) {
    const QByteArray path = QFile::encodeName(runtimePathFor(folder, QStringLiteral(".folder")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
        *error = QStringLiteral("cannot hold the folder %1: its lock %2 is not this user's")
                     .arg(folder, QFile::decodeName(path));
        if (fd >= 0)
            ::close(fd);
        return -2;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char buffer[1024];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        *holder = n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
        ::close(fd);
        return -1;
    }
    const QByteArray name = QFile::encodeName(server);
    if (!replaceContents(fd, name))
        logError(QStringLiteral("cannot name this instance in the lock of %1").arg(folder));
    return fd;
}

} // namespace

InstanceGuard::InstanceGuard(QString containerPath, QObject* parent)
    : QObject(parent), m_container(std::move(containerPath)) {}

InstanceGuard::~InstanceGuard() {
    if (m_answerThread) {
        m_answerThread->quit();
        m_answerThread->wait();
        delete m_answerer; // its thread has ended: nothing of it runs any more
    }
    for (int fd : m_folderLocks)
        ::close(fd);
    if (m_listener.isValid()) {
        m_listener = LocalSocket();
        ::unlink(QFile::encodeName(serverNameFor(m_canonical)).constData());
    }
    if (m_lock)
        m_lock->unlock();
}

QString InstanceGuard::serverNameFor(const QString& containerPath) {
    return runtimePathFor(containerPath, QString());
}

QStringList InstanceGuard::heldFolders(const QString& containerPath) {
    QStringList folders;
    for (const char* name : {"Documents", "Telephony", "Journal"})
        folders.append(QDir(containerPath).filePath(QString::fromLatin1(name)));
    return folders;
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
        m_folderHolderServer.clear();
        const ContainerLock::Result result = m_lock->tryLock(&error);
        if (result == ContainerLock::Result::Failed) {
            logError(QStringLiteral("cannot take the container's lock %1: %2")
                         .arg(m_lock->fileName(), error));
            return Outcome::Failed;
        }
        if (result == ContainerLock::Result::Taken) {
            if (takeFolders()) {
                take();
                return Outcome::First;
            }
            m_lock->unlock();
        } else {
            m_holderPid = m_lock->holderPid();
        }
        // The container is free, but one of its folders is another container's instance's.
        const bool folderHeld = !m_folderHolderServer.isEmpty();
        if (!mayHandOver) {
            logError(QStringLiteral("the container %1 is in use by another instance%2")
                         .arg(m_canonical, folderHeld
                                               ? QStringLiteral(" (a folder of it is "
                                                                "another container's too)")
                                               : QStringLiteral(" (pid %1)").arg(m_holderPid)));
            return Outcome::Failed;
        }
        const int left = int(deadline.remainingTime());
        if (handOver(folderHeld ? m_folderHolderServer : serverNameFor(m_canonical),
                     std::min(left, 1000)))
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

bool InstanceGuard::takeFolders() {
    const QString server = serverNameFor(m_canonical);
    for (const QString& folder : heldFolders(m_canonical)) {
        // Made now where missing, so that what they really are is known from the start. One
        // that cannot be a folder (a file in its place) holds no list of anyone's.
        if (!QFileInfo(folder).isDir() && !FileManager::makePrivateDirectory(folder))
            continue;
        QString holder, error;
        const int fd = lockFolder(folder, server, &holder, &error);
        if (fd >= 0) {
            m_folderLocks.push_back(fd);
            continue;
        }
        if (fd == -2) {
            logError(error);
            continue;
        }
        for (int held : m_folderLocks)
            ::close(held);
        m_folderLocks.clear();
        m_folderHolderServer = holder.isEmpty() ? server : holder;
        return false;
    }
    return true;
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
    auto* answerer = new Answerer(m_listener);
    m_answerer = answerer;
    m_answerThread = std::make_unique<QThread>();
    answerer->moveToThread(m_answerThread.get());
    connect(m_answerThread.get(), &QThread::started, answerer, &Answerer::start);
    // Queued to this guard's thread, where the instance is brought forward.
    connect(answerer, &Answerer::activationRequested, this, &InstanceGuard::activationRequested);
    m_answerThread->start();
}

bool InstanceGuard::handOver(const QString& serverName, int timeoutMs) {
    const QDeadlineTimer deadline(std::max(timeoutMs, 1));
    const LocalSocket socket = LocalSocket::connectTo(serverName, deadline);
    // Only an instance of this user's is told anything (in the shared temporary folder anyone
    // could have put a socket of that name).
    if (!socket.isValid() || socket.peerUser() != ::getuid())
        return false;
    return socket.sendAll(kActivate, deadline) &&
           socket.readLine(kLongestRequest, deadline) == kAnswer;
}

} // namespace plat::device

#include "InstanceGuard.moc"
