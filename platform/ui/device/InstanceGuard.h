#pragma once

#include "platform/ui/device/ContainerLock.h"
#include "platform/ui/device/LocalSocket.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace plat::device {

// One instance per container, so that two processes never write the same list files.
//
// The first instance takes the container's lock (velloro-sms.lock, see ContainerLock: a
// process that died holds it no longer) and listens on a local (AF_UNIX) socket named from a
// hash of the container's path, the owner's alone. A later launch on the same container finds
// the lock held, connects, asks the running instance to come to the foreground and ends. Each
// end makes sure the other is the same user.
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

signals:
    // A later launch asked this instance to come to the foreground.
    void activationRequested();

private:
    void take();
    bool handOver(int timeoutMs);
    void listen();
    void acceptLaterLaunches();

    QString m_container;
    QString m_canonical;
    std::unique_ptr<ContainerLock> m_lock;
    LocalSocket m_listener;
    std::unique_ptr<QSocketNotifier> m_listenerNotifier;
    bool m_holding = false;
    qint64 m_holderPid = 0;
};

} // namespace plat::device
