#pragma once

#include <QString>

namespace plat::device {

// The container's lock file, held by an exclusive flock(): the kernel lets go of it when the
// process ends, however it ends, so a lock is never left stale, and taking it writes nothing
// that must reach the disk first (a lock file that names its holder and is flushed before it
// counts cost a launch 7 ms on a busy disk). The file names the holder's pid, for the log; it
// is the owner's alone (0600) and removed when the holder lets go.
class ContainerLock {
public:
    enum class Result {
        Taken,  // this process holds it now
        Held,   // another holds it
        Failed, // neither: see error
    };

    explicit ContainerLock(QString path) : m_path(std::move(path)) {}
    ~ContainerLock() { unlock(); }
    ContainerLock(const ContainerLock&) = delete;
    ContainerLock& operator=(const ContainerLock&) = delete;

    Result tryLock(QString* error);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString& fileName() const { return m_path; }
    // The pid the file names, 0 when it names none (the holder may not have written it yet).
    qint64 holderPid() const;

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace plat::device
