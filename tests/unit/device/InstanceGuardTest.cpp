#include "platform/ui/device/InstanceGuard.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using plat::device::InstanceGuard;
using Outcome = InstanceGuard::Outcome;

// A later launch: a guard claimed on a thread of its own, while this thread's event loop lets
// the first guard answer.
Outcome claimFromAnotherThread(const QString& container, bool mayHandOver = true,
                               qint64* holder = nullptr) {
    std::atomic<bool> done = false;
    Outcome outcome = Outcome::Failed;
    std::thread later([&] {
        InstanceGuard second(container);
        outcome = second.claim(5000, mayHandOver);
        if (holder)
            *holder = second.holderPid();
        done = true;
    });
    const QDeadlineTimer guard(20000);
    while (!done && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    later.join();
    // The instance is asked forward from its guard's own thread, posted before the answer.
    QCoreApplication::processEvents();
    return outcome;
}

class InstanceGuardTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString container() const { return dir.path() + "/container"; }
};

TEST_F(InstanceGuardTest, ASecondLaunchHandsOverAndTheFirstComesForward) {
    InstanceGuard first(container());
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);
    ASSERT_EQ(first.claim(), Outcome::First);
    EXPECT_TRUE(first.holdsContainer());
    EXPECT_TRUE(QFileInfo::exists(container() + "/velloro-sms.lock"));
    EXPECT_EQ(QFileInfo(container() + "/velloro-sms.lock").permissions() & 0x0077, 0);

    qint64 holder = 0;
    EXPECT_EQ(claimFromAnotherThread(container(), true, &holder), Outcome::HandedOver);
    EXPECT_EQ(holder, QCoreApplication::applicationPid());
    QCoreApplication::processEvents();
    EXPECT_EQ(activations.count(), 1);

    // And again: the first keeps answering.
    EXPECT_EQ(claimFromAnotherThread(container()), Outcome::HandedOver);
    EXPECT_EQ(activations.count(), 2);
}

TEST_F(InstanceGuardTest, TheSameContainerByAnotherPathIsTheSameContainer) {
    InstanceGuard first(container());
    ASSERT_EQ(first.claim(), Outcome::First);
    EXPECT_EQ(claimFromAnotherThread(container() + "/../container/."), Outcome::HandedOver);
}

// Two containers whose Documents (or outbox folder) is one folder through a symbolic link would
// write the same files: the later one hands over to the instance that holds the folder.
TEST_F(InstanceGuardTest, ContainersSharingAFolderThroughALinkAreOneInstance) {
    for (const char* folder : {"Documents", "Telephony"}) {
        SCOPED_TRACE(folder);
        QTemporaryDir root;
        const QString a = root.path() + "/a", b = root.path() + "/b";
        ASSERT_TRUE(QDir().mkpath(a + "/" + folder) && QDir().mkpath(b));
        ASSERT_TRUE(QFile::link(a + "/" + folder, b + "/" + folder));
        InstanceGuard first(a);
        QSignalSpy activations(&first, &InstanceGuard::activationRequested);
        ASSERT_EQ(first.claim(), Outcome::First);
        EXPECT_EQ(claimFromAnotherThread(b), Outcome::HandedOver);
        EXPECT_EQ(activations.count(), 1);
        EXPECT_EQ(claimFromAnotherThread(b, false), Outcome::Failed);
    }
}

// The running instance's main thread is busy (a long sender pass): a later launch is still
// answered at once, and the instance comes forward when its main thread is free again.
TEST_F(InstanceGuardTest, ALaterLaunchIsAnsweredWhileTheMainThreadIsBusy) {
    InstanceGuard first(container());
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);
    ASSERT_EQ(first.claim(), Outcome::First);
    Outcome outcome = Outcome::Failed;
    std::thread later([&] {
        InstanceGuard second(container());
        outcome = second.claim(5000);
    });
    later.join(); // this thread turns no event loop meanwhile
    EXPECT_EQ(outcome, Outcome::HandedOver);
    EXPECT_EQ(activations.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(activations.count(), 1);
}

TEST_F(InstanceGuardTest, AnAutomationRunDoesNotHandOver) {
    InstanceGuard first(container());
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);
    ASSERT_EQ(first.claim(), Outcome::First);
    plat::LogCapture log;
    EXPECT_EQ(claimFromAnotherThread(container(), false), Outcome::Failed);
    EXPECT_EQ(activations.count(), 0);
    EXPECT_TRUE(log.lines().join("\n").contains("in use by another instance"))
        << log.lines().join("\n").toStdString();
}

TEST_F(InstanceGuardTest, OtherContainersRunSideBySide) {
    InstanceGuard first(container());
    InstanceGuard other(dir.path() + "/other");
    EXPECT_EQ(first.claim(), Outcome::First);
    EXPECT_EQ(other.claim(), Outcome::First);
    EXPECT_NE(InstanceGuard::serverNameFor(container()),
              InstanceGuard::serverNameFor(dir.path() + "/other"));
}

TEST_F(InstanceGuardTest, AContainerIsFreeAgainWhenItsInstanceEnds) {
    {
        InstanceGuard first(container());
        ASSERT_EQ(first.claim(), Outcome::First);
    }
    InstanceGuard next(container());
    EXPECT_EQ(next.claim(), Outcome::First);
}

// What a crashed instance leaves: its lock file naming a process that is gone, and its socket.
TEST_F(InstanceGuardTest, TheLockAndSocketOfAnInstanceThatDiedAreTakenOver) {
    ASSERT_TRUE(QDir().mkpath(container()));
    QByteArray lockText;
    {
        QLockFile probe(container() + "/velloro-sms.lock");
        ASSERT_TRUE(probe.tryLock(0));
        QFile f(container() + "/velloro-sms.lock");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        lockText = f.readAll();
        probe.unlock();
    }
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForFinished(10000));
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    const QByteArray ownPid = QByteArray::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(lockText.startsWith(ownPid + '\n'));
    QFile stale(container() + "/velloro-sms.lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(deadPid) + lockText.mid(ownPid.size()));
    stale.close();

    // A socket file nobody listens on.
    const QByteArray socketPath = QFile::encodeName(InstanceGuard::serverNameFor(container()));
    ::unlink(socketPath.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(socketPath)));

    InstanceGuard revived(container());
    QSignalSpy activations(&revived, &InstanceGuard::activationRequested);
    ASSERT_EQ(revived.claim(), Outcome::First);
    EXPECT_EQ(claimFromAnotherThread(container()), Outcome::HandedOver);
    EXPECT_EQ(activations.count(), 1);
}

// A raw client of the running instance's socket, connected until it goes.
struct RawClient {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    explicit RawClient(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd); }
    bool connected = false;
};

TEST_F(InstanceGuardTest, TheSocketIsTheOwnersAloneAndGoesWithTheInstance) {
    const QString socketPath = InstanceGuard::serverNameFor(container());
    {
        InstanceGuard first(container());
        ASSERT_EQ(first.claim(), Outcome::First);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(socketPath).constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath));
}

// Clients that are not a later launch: one that says nothing, one that asks something else,
// one that sends a line longer than any request, one that goes before it has said anything.
// None brings the instance forward, and a later launch beside them is still answered.
TEST_F(InstanceGuardTest, StrayClientsDoNotHoldUpALaterLaunch) {
    InstanceGuard first(container());
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);
    ASSERT_EQ(first.claim(), Outcome::First);
    const QString path = InstanceGuard::serverNameFor(container());

    RawClient silent(path);
    RawClient asking(path);
    RawClient flooding(path);
    ASSERT_TRUE(silent.connected && asking.connected && flooding.connected);
    {
        RawClient leaving(path);
        ASSERT_TRUE(leaving.connected);
    }
    plat::LogCapture log;
    ASSERT_EQ(::write(asking.fd, "quit\n", 5), 5);
    const std::string flood(4096, 'a');
    ASSERT_EQ(::write(flooding.fd, flood.data(), flood.size()), ssize_t(flood.size()));
    // The instance answers as its event loop turns: until it has dealt with both.
    auto closedOn = [](int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    const QDeadlineTimer deadline(20000);
    while (!(closedOn(asking.fd) && closedOn(flooding.fd)) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(activations.count(), 0);
    EXPECT_TRUE(log.lines().join("\n").contains("unknown request: quit"))
        << log.lines().join("\n").toStdString();
    // Both were let go: their ends read the close, and no answer before it.
    char byte = 0;
    EXPECT_EQ(::recv(asking.fd, &byte, 1, MSG_DONTWAIT), 0);
    EXPECT_EQ(::recv(flooding.fd, &byte, 1, MSG_DONTWAIT), 0);

    EXPECT_EQ(claimFromAnotherThread(container()), Outcome::HandedOver);
    EXPECT_EQ(activations.count(), 1);
}

// The container is held, but whoever listens on its socket never answers: the later launch
// gives up within the time it was given and says so.
TEST_F(InstanceGuardTest, AHolderThatDoesNotAnswerFailsTheLaterLaunch) {
    ASSERT_TRUE(QDir().mkpath(container()));
    plat::device::ContainerLock held(container() + "/velloro-sms.lock");
    ASSERT_EQ(held.tryLock(nullptr), plat::device::ContainerLock::Result::Taken);
    const QByteArray socketPath = QFile::encodeName(InstanceGuard::serverNameFor(container()));
    ::unlink(socketPath.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    plat::LogCapture log;
    InstanceGuard later(container());
    EXPECT_EQ(later.claim(300), Outcome::Failed);
    EXPECT_FALSE(later.holdsContainer());
    EXPECT_TRUE(log.lines().join("\n").contains("does not answer"))
        << log.lines().join("\n").toStdString();
    ::close(listener);
    ::unlink(socketPath.constData());
}

// A holder killed outright (no chance to remove its lock file) leaves the container free at
// once: the next launch takes it, not hands over to nobody.
TEST_F(InstanceGuardTest, AHolderKilledOutrightLeavesTheContainerFree) {
    ASSERT_TRUE(QDir().mkpath(container()));
    const QString lockPath = container() + "/velloro-sms.lock";
    QProcess holder; // util-linux's flock(1) takes the same kind of lock and waits
    holder.start("flock", {"-o", lockPath, "sh", "-c", "echo locked; exec cat"});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "flock(1) did not take the lock";
    {
        InstanceGuard later(container());
        EXPECT_EQ(later.claim(200), Outcome::Failed); // held, and nobody answers
    }
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(lockPath)); // left behind, as a crash leaves it

    InstanceGuard next(container());
    EXPECT_EQ(next.claim(), Outcome::First);
    EXPECT_EQ(QFileInfo(lockPath).permissions() & 0x0077, 0);
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

TEST_F(InstanceGuardTest, AContainerThatCannotBeMadeFails) {
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    plat::LogCapture log;
    InstanceGuard guard(dir.path() + "/file/container");
    EXPECT_EQ(guard.claim(), Outcome::Failed);
    EXPECT_FALSE(guard.holdsContainer());
    EXPECT_FALSE(log.lines().isEmpty());
}

} // namespace
