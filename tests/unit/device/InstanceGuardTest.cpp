#include "platform/ui/device/InstanceGuard.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>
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
