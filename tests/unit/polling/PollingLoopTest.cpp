#include "PollingTestSupport.h"

#include "messages/ListFiles.h"

#include "platform/audio/SystemSound.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <vector>

using namespace polling_test;

namespace {

class PollingLoopTest : public PollingTest {};

const char* const kSentNotice = "A SMS is sent by Velloro SMS.";

TEST_F(PollingLoopTest, AFlagAlreadyUpEndsTheLoopBeforeItsFirstCycle) {
    writeList(pending(), {recordDue(60, "111", "due")});
    const QByteArray before = [&] {
        QFile f(pending());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    delegate->ifBgdStop = true;
    plat::LogCapture log;
    plat::SoundCapture sounds;

    delegate->hadlerexp();
    ASSERT_TRUE(plat::waitForGlobalQueues(kWaitMs));

    EXPECT_EQ(sounds.count(), 0);
    EXPECT_EQ(pauseLog->pauses(), 0);
    EXPECT_EQ(loopLines(log.lines()), QStringList{});
    EXPECT_EQ(bodies(), (QStringList{"enter.", "ifbgdstor=1"})); // hadlerexp's own, no more
    EXPECT_EQ(sends(), QStringList{});
    EXPECT_FALSE(plat::FileManager::fileExistsAtPath(history()));
    QFile f(pending());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PollingLoopTest, AnEmptyOrMissingPendingListIsWrittenEmptyEachCycleAndPostsNothing) {
    struct Case {
        const char* what;
        bool fileBefore;
    };
    for (const Case& c : {Case{"no pending list file", false}, Case{"an empty list", true}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(pending());
        if (c.fileBefore)
            writeList(pending(), {});
        delegate->ifBgdStop = false;
        app().clearPresentedNotifications();
        pauseLog->reset();
        // Each pause finds the file the cycle before it wrote, and takes it away again.
        std::vector<bool> written;
        std::vector<plat::Array> contents;
        std::mutex m;
        const QString path = pending();
        pauseLog->onPause = [&, path, weak = std::weak_ptr(delegate)](int number) {
            std::lock_guard lock(m);
            written.push_back(plat::FileManager::fileExistsAtPath(path));
            contents.push_back(plat::PropertyList::readArrayFile(path).value_or(plat::Array{1}));
            QFile::remove(path);
            if (number >= 3)
                if (auto d = weak.lock())
                    d->ifBgdStop = true;
        };
        plat::LogCapture log;
        plat::SoundCapture sounds;

        delegate->hadlerexp();
        ASSERT_TRUE(plat::waitForGlobalQueues(kWaitMs));

        EXPECT_EQ(written, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(contents, (std::vector<plat::Array>(3, plat::Array{})));
        EXPECT_EQ(pauseLog->seconds, std::set<unsigned>{1});
        EXPECT_FALSE(plat::FileManager::fileExistsAtPath(history()));
        EXPECT_EQ(bodies(), (QStringList{"enter.", "ifbgdstor=0"}));
        EXPECT_EQ(sends(), QStringList{});
        ASSERT_EQ(sounds.count(), 3);
        for (const QString& played : sounds.played())
            EXPECT_TRUE(played.endsWith("/alert.wav")) << played.toStdString();
        // Per cycle: the list loaded, the time left, the commit line.
        const QStringList lines = loopLines(log.lines());
        ASSERT_EQ(lines.size(), 9) << lines.join("\n").toStdString();
        const QRegularExpression number("^[0-9]+\\.[0-9]{6}$");
        for (int cycle = 0; cycle < 3; ++cycle) {
            EXPECT_EQ(lines[3 * cycle], "savearray=()");
            EXPECT_TRUE(number.match(lines[3 * cycle + 1]).hasMatch())
                << lines[3 * cycle + 1].toStdString();
            EXPECT_EQ(lines[3 * cycle + 2], "had comit tobe= (), his = (), oper = ()");
        }
    }
}

TEST_F(PollingLoopTest, ThreeRecordsWithTheFirstTwoDueMoveTheTwoInListOrder) {
    const plat::Value older = recordDue(3600, "000", "sent yesterday");
    const plat::Value a = recordDue(120, "111", "first");
    const plat::Value b = recordDue(1, "222", "second");
    const plat::Value c = recordDue(-60, "333", "later");
    writeList(history(), {older});
    writeList(pending(), {a, b, c});
    plat::LogCapture log;

    runCycles(1);

    EXPECT_EQ(readList(history()), (plat::Array{older, a, b}));
    EXPECT_EQ(readList(pending()), plat::Array{c});
    EXPECT_EQ(sends(), (QStringList{"111:first", "222:second"}));
    const auto notices = app().presentedNotifications();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(bodies(), (QStringList{"enter.", "ifbgdstor=0", kSentNotice, kSentNotice}));
    for (const auto& n : notices) {
        SCOPED_TRACE(n.alertBody.toStdString());
        EXPECT_EQ(n.alertAction, "View Details");
        EXPECT_EQ(n.soundName, plat::UILocalNotificationDefaultSoundName);
        EXPECT_EQ(n.applicationIconBadgeNumber, -1);
    }
    const QStringList lines = loopLines(log.lines());
    ASSERT_EQ(lines.size(), 5) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[0], "savearray=" + plat::describe(plat::Array{a, b, c}));
    EXPECT_EQ(lines[1], "jfiewjoijfwfoji");
    EXPECT_EQ(lines[2], "jfiewjoijfwfoji");
    EXPECT_EQ(lines[4], plat::format("had comit tobe= %@, his = %@, oper = %@", plat::Array{c},
                                     plat::Array{older, a, b}, plat::Array{0, 1}));
    // Each record's line comes before its notice, and both before the cycle's last two lines.
    QStringList order;
    for (const QString& line : log.lines()) {
        if (line == "jfiewjoijfwfoji" || line.startsWith("local notification: A SMS"))
            order.append(line.left(4));
        else if (line.startsWith("had comit"))
            order.append("commit");
    }
    EXPECT_EQ(order, (QStringList{"jfie", "loca", "jfie", "loca", "commit"}));
}

TEST_F(PollingLoopTest, ARecordDueToTheInstantWaitsForALaterCycle) {
    const plat::Value now = recordDue(0, "111", "now");
    writeList(pending(), {now});
    std::vector<QStringList> sentAtPause;
    pauseLog->onPause = [&, weak = std::weak_ptr(delegate)](int number) {
        sentAtPause.push_back(sends());
        plat::Clock::advance(1);
        if (number >= 2)
            if (auto d = weak.lock())
                d->ifBgdStop = true;
    };
    delegate->hadlerexp();
    ASSERT_TRUE(plat::waitForGlobalQueues(kWaitMs));
    EXPECT_EQ(sentAtPause, (std::vector<QStringList>{{}, {"111:now"}}));
    EXPECT_EQ(readList(pending()), plat::Array{});
    EXPECT_EQ(readList(history()), plat::Array{now});
}

// The test holds the list lock, so the loop's first cycle waits inside, past its test of the
// flag and its sound; the flag goes up there.
TEST_F(PollingLoopTest, TheFlagSetDuringACycleEndsTheLoopAfterThatCycleAndItsPause) {
    const plat::Value a = recordDue(30, "111", "due");
    writeList(pending(), {a});
    plat::LogCapture log;
    plat::SoundCapture sounds;
    {
        std::unique_lock lock(messages::ListFiles::lock());
        delegate->hadlerexp();
        ASSERT_TRUE(waitUntil([&] { return sounds.count() > 0; }));
        delegate->ifBgdStop = true;
    }
    ASSERT_TRUE(plat::waitForGlobalQueues(kWaitMs));

    EXPECT_EQ(sounds.count(), 1);
    EXPECT_EQ(pauseLog->pauses(), 1);
    EXPECT_EQ(sends(), QStringList{"111:due"});
    EXPECT_EQ(readList(pending()), plat::Array{});
    EXPECT_EQ(readList(history()), plat::Array{a});
    EXPECT_EQ(loopLines(log.lines()).filter(QRegularExpression("^had comit")).size(), 1);
}

// Two loops at once, and the editor's saves on the main thread between them: every message is
// sent exactly once and stands exactly once in the history, and none is lost.
TEST_F(PollingLoopTest, TwoLoopsAtOnceLoseNoRecordAndSendNoneTwice) {
    constexpr int kAtStart = 30;
    constexpr int kSaves = 30;
    QStringList expected;
    plat::Array list;
    for (int i = 0; i < kAtStart; ++i) {
        list.push_back(recordDue(10, "s" + QString::number(i), "start " + QString::number(i)));
        expected.append("s" + QString::number(i) + ":start " + QString::number(i));
    }
    writeList(pending(), list);
    // The loops pace themselves a little, so the log stays short; the test asserts no time.
    pauseLog->onPause = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };

    delegate->hadlerexp();
    delegate->hadlerexp();
    for (int i = 0; i < kSaves; ++i) {
        {
            std::lock_guard guard(messages::ListFiles::lock());
            std::optional<plat::Array> saved = messages::ListFiles::loadChangeable(pending());
            ASSERT_TRUE(saved);
            saved->push_back(recordDue(10, "e" + QString::number(i), "save " + QString::number(i)));
            ASSERT_TRUE(messages::ListFiles::rewrite(pending(), *saved));
        }
        expected.append("e" + QString::number(i) + ":save " + QString::number(i));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(waitUntil([&] { return sends().size() >= expected.size(); }));
    ASSERT_TRUE(waitUntil([&] { return pauseLog->pauses() >= 4; }));
    stopLoops();

    {
        std::lock_guard lock(pauseLog->mutex);
        EXPECT_EQ(pauseLog->threads.size(), 2u) << "the two loops did not both cycle";
    }
    QStringList sent = sends();
    QStringList archived;
    for (const auto& r : readList(history()))
        archived.append(messages::recordString(r, messages::kNumber) + ":" +
                        messages::recordString(r, messages::kText));
    sent.sort();
    archived.sort();
    expected.sort();
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(archived, expected);
    EXPECT_EQ(readList(pending()), plat::Array{});
    EXPECT_EQ(bodies().count(kSentNotice), expected.size());
}

// A record is sent only once its move to the history is on disk; while the history cannot be
// written the record waits in the pending list, and it goes out once, when the write works.
TEST_F(PollingLoopTest, AMessageWhoseHistoryCannotBeWrittenWaitsAndIsSentOnce) {
    // The history, larger than the file size allowed below, cannot be rewritten; the pending
    // list, small, can.
    const plat::Value big = recordDue(7200, "000", QString(64 * 1024, 'x'));
    const plat::Value a = recordDue(30, "111", "due");
    writeList(history(), {big});
    writeList(pending(), {a});
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::vector<QStringList> sentAtPause;
    std::vector<plat::Array> pendingAtPause;
    const QString path = pending();
    pauseLog->onPause = [&, path, old, weak = std::weak_ptr(delegate)](int number) {
        sentAtPause.push_back(sends());
        pendingAtPause.push_back(plat::PropertyList::readArrayFile(path).value_or(plat::Array{}));
        setrlimit(RLIMIT_FSIZE, &old); // the second cycle can write
        if (number >= 3)
            if (auto d = weak.lock())
                d->ifBgdStop = true;
    };
    plat::LogCapture log;
    delegate->hadlerexp();
    ASSERT_TRUE(plat::waitForGlobalQueues(kWaitMs));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(sentAtPause, (std::vector<QStringList>{{}, {"111:due"}, {"111:due"}}));
    EXPECT_EQ(pendingAtPause, (std::vector<plat::Array>{{a}, {}, {}}));
    EXPECT_EQ(readList(history()), (plat::Array{big, a}));
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"historySent.plist", "toBeSent.plist"}))
        << "a failed rewrite left its temporary file";
    EXPECT_EQ(bodies(), (QStringList{"enter.", "ifbgdstor=0", kSentNotice}));
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter("jfiewjoijfwfoji").size(), 1);
    EXPECT_FALSE(lines.filter(QRegularExpression("^error: .*111")).isEmpty())
        << lines.join("\n").toStdString();
}

TEST_F(PollingLoopTest, NoSoundIdentifierOutlivesItsCycle) {
    const int before = plat::SystemSound::liveCount();
    plat::SoundCapture sounds;
    runCycles(3);
    EXPECT_EQ(sounds.count(), 3);
    EXPECT_EQ(plat::SystemSound::liveCount(), before);
}

TEST_F(PollingLoopTest, ABundleWithoutTheSoundIsReportedOnceAndTheCyclesGoOn) {
    const QString resources = plat::Bundle::mainBundle().resourcePath();
    QTemporaryDir bare;
    ASSERT_TRUE(bare.isValid());
    plat::Bundle::mainBundle().setResourcePath(bare.path());
    plat::LogCapture log;
    plat::SoundCapture sounds;
    runCycles(2);
    plat::Bundle::mainBundle().setResourcePath(resources);
    plat::Bundle::mainBundle().reload();

    EXPECT_EQ(sounds.count(), 0);
    EXPECT_EQ(log.lines().filter(QRegularExpression("^error: .*alert\\.wav")).size(), 1)
        << log.lines().join("\n").toStdString();
    EXPECT_EQ(loopLines(log.lines()).filter(QRegularExpression("^had comit")).size(), 2);
    EXPECT_EQ(readList(pending()), plat::Array{});
}

} // namespace
