#pragma once

#include "platform/ui/device/ContainerLock.h"
#include "platform/ui/device/LocalSocket.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

namespace plat::device {

// One instance per container, so that two processes never write the same list files.
//
// The first instance takes the container's lock (velloro-sms.lock, see ContainerLock: a
// process that died holds it no longer) and listens on a local (AF_UNIX) socket named from a
// hash of the container's path, the owner's alone. A later launch on the same container finds
// the lock held, connects, asks the running instance to come to the foreground and ends. Each
// end makes sure the other is the same user.
//
// The folders an instance writes (Documents, Telephony, Journal) are held too, as they really
// are: two containers whose Documents is one folder through a symbolic link are one instance's.
// A later launch that finds one of them held hands over to the instance holding it.
//
// Later launches are answered on a thread of the guard's own, so that one is answered at once
// even while the main thread is busy with a long sender pass; the instance comes forward when
// the main thread is free again.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,      // this process is the container's instance now
        HandedOver, // another instance runs; it was asked to come to the foreground
        Failed,     // neither: an error is in the log
    };

    explicit InstanceGuard(QString containerPath, QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Takes the container, or hands over to the instance that holds it, waiting at most
    // timeoutMs for it to answer (it may be starting up). Blocks the calling thread. With
    // mayHandOver false (an automation run, which must not report on another process) a held
    // container is a failure.
    Outcome claim(int timeoutMs = 5000, bool mayHandOver = true);
    bool holdsContainer() const { return m_holding; }
    // The pid of the instance that holds the container, when claim() found it held.
    qint64 holderPid() const { return m_holderPid; }

    // Where the socket of a container's instance lies: $XDG_RUNTIME_DIR (private to the user)
    // when there is one, else the temporary folder; the name carries the user and a hash of
    // the container's canonical path.
    static QString serverNameFor(const QString& containerPath);

    // The folders of a container that its instance writes.
    static QStringList heldFolders(const QString& containerPath);

signals:
    // A later launch asked this instance to come to the foreground.
    void activationRequested();

private:
    void take();
    bool takeFolders();
    bool handOver(const QString& serverName, int timeoutMs);
    void listen();

    QString m_container;
    QString m_canonical;
    std::unique_ptr<ContainerLock> m_lock;
    std::vector<int> m_folderLocks; // flock()ed descriptors, one per held folder
    QString m_folderHolderServer;   // the server of the instance that holds a folder we wanted
    LocalSocket m_listener;
    std::unique_ptr<QThread> m_answerThread;
    QObject* m_answerer = nullptr; // lives on m_answerThread; deleted once it has stopped
    bool m_holding = false;
    qint64 m_holderPid = 0;
};

} // namespace plat::device
