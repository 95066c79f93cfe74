/*
 * Drives the application's background time with a clock the tests control. Entering the background
 * grants a fixed allowance that the clock uses up; when none is left, the expiration handlers of
 * tasks still open run and new tasks are refused. Returning to the foreground lifts the limit, and
 * the next stay starts with a full allowance. One test uses the timekeeper directly to see when it
 * next wants to look at the clock.
 */
#include "platform/ui/BackgroundTime.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QCoreApplication>
#include <QThread>

#include <set>
#include <thread>

using namespace ui_core_test;
using plat::Date;

class BackgroundTimeTest : public UiCoreTest {
protected:
    void SetUp() override {
        UiCoreTest::SetUp();
        // Frozen before the launch finishes, so the time moves only through advance() and the
        // exact comparisons below hold.
        plat::Clock::freeze(Date::fromUnixSeconds(1800000000));
        app().didFinishLaunching();
    }
    // The order matters: the clock moves first, then the application is told to look at it, and
    // then events are processed so that work queued by the change can run before the test checks.
    void advance(double seconds) {
        plat::Clock::advance(seconds);
        app().deviceClockChanged();
        testing_support::processEvents(20);
    }
};

TEST_F(BackgroundTimeTest, CountsDownOnlyWhileInTheBackground) {
    EXPECT_GT(app().backgroundTimeRemaining(), 1e100) << "unbounded in the foreground";
    app().enterBackground();
    EXPECT_DOUBLE_EQ(app().backgroundTimeRemaining(), 600);
    advance(100);
    EXPECT_DOUBLE_EQ(app().backgroundTimeRemaining(), 500);
    // 500 s are left and 1000 pass: the remainder stops at 0 and does not go negative.
    advance(1000);
    EXPECT_DOUBLE_EQ(app().backgroundTimeRemaining(), 0);
    app().enterForeground();
    EXPECT_GT(app().backgroundTimeRemaining(), 1e100);
    app().enterBackground();
    EXPECT_DOUBLE_EQ(app().backgroundTimeRemaining(), 600) << "each stay grants its time anew";
}

// In the background nothing but the keep-alive runs should wake the program: on a running clock
// the background time looks at the clock when the next run comes, or when its time is up if that
// is sooner. A frozen clock has no runs to meet; it is looked at every minute.
TEST_F(BackgroundTimeTest, LooksAtARunningClockOnlyWhenAKeepAliveRunComes) {
    const double minute = 1800000000.0; // a whole minute
    struct Case {
        const char* what;
        double at;
        double allowance;
        bool running;
        int checkInMs;
    };
    // On a running clock the runs come one second past each whole minute. From 20 s the next is at
    // 61 s, so 41000 ms; from 0.5 s it is at 1 s, so 500; from 1.5 s it is at 61 s, so 59500. With
    // an allowance of 10 s the time is up at 30 s, before the run, so 10000.
    const Case cases[] = {
        {"a third of a minute in", minute + 20.0, 600, true, 41000},
        {"half a second before a run", minute + 0.5, 600, true, 500},
        {"just after a run", minute + 1.5, 600, true, 59500},
        {"the time up before the next run", minute + 20.0, 10, true, 10000},
        {"a frozen clock", minute + 20.0, 600, false, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.running) {
            plat::Clock::reset(); // running, from the time set
            plat::Clock::set(Date::fromUnixSeconds(c.at));
        } else {
            plat::Clock::freeze(Date::fromUnixSeconds(c.at));
        }
        plat::BackgroundTime time(c.allowance);
        EXPECT_EQ(time.nextCheckIn(), -1) << "in the foreground it waits for nothing";
        time.enter();
        // The running clock moves on between being set and being read, hence the tolerance in
        // milliseconds.
        EXPECT_NEAR(time.nextCheckIn(), c.checkInMs, 150);
        time.leave();
        EXPECT_EQ(time.nextCheckIn(), -1);
    }
}

TEST_F(BackgroundTimeTest, TasksGetFreshNonZeroIdentifiers) {
    std::set<plat::BackgroundTaskIdentifier> ids;
    for (int i = 0; i < 5; ++i) {
        const auto id = app().beginBackgroundTaskWithExpirationHandler([] {});
        EXPECT_NE(id, plat::UIBackgroundTaskInvalid);
        ids.insert(id);
        app().endBackgroundTask(id);
    }
    EXPECT_EQ(ids.size(), 5u) << "an ended task's identifier is not handed out again";
}

TEST_F(BackgroundTimeTest, ExpirationHandlersRunOnceOnTheMainThreadWhenTheTimeRunsOut) {
    app().enterBackground();
    int expired = 0;
    int endedOne = 0;
    bool onMainThread = false;
    app().beginBackgroundTaskWithExpirationHandler([&] {
        ++expired;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    const auto ended = app().beginBackgroundTaskWithExpirationHandler([&] { ++endedOne; });
    app().endBackgroundTask(ended);
    // One second short of the 600 granted, so nothing may expire yet; the next second reaches the
    // limit exactly.
    advance(599);
    EXPECT_EQ(expired, 0);
    advance(1);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(endedOne, 0) << "an ended task is not expired";
    advance(600);
    EXPECT_EQ(expired, 1) << "called once";
    EXPECT_EQ(app().beginBackgroundTaskWithExpirationHandler([] {}), plat::UIBackgroundTaskInvalid)
        << "no task is granted once the stay's time is used up";
}

TEST_F(BackgroundTimeTest, AHandlerThatRenewsItsTaskGetsNoneOnceTimeIsUp) {
    app().enterBackground();
    plat::BackgroundTaskIdentifier task = plat::UIBackgroundTaskInvalid;
    // Neither the invalid identifier nor one the test expects, so the check at the end passes only
    // if the handler ran and was refused.
    plat::BackgroundTaskIdentifier renewed = 12345;
    // The handler captures task by reference because the identifier exists only once this call has
    // returned.
    task = app().beginBackgroundTaskWithExpirationHandler([&] {
        app().endBackgroundTask(task);
        renewed = app().beginBackgroundTaskWithExpirationHandler([] {});
    });
    advance(601);
    EXPECT_EQ(renewed, plat::UIBackgroundTaskInvalid);
}

TEST_F(BackgroundTimeTest, SafeFromWorkerThreads) {
    app().enterBackground();
    std::vector<std::thread> workers;
    // Sized in advance, so each worker writes an element of its own and the vector never moves. It
    // is read only after the joins.
    std::vector<plat::BackgroundTaskIdentifier> ids(8);
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&, i] {
            ids[std::size_t(i)] = app().beginBackgroundTaskWithExpirationHandler([] {});
            (void)app().backgroundTimeRemaining();
        });
    for (auto& w : workers)
        w.join();
    std::set<plat::BackgroundTaskIdentifier> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_EQ(distinct.count(plat::UIBackgroundTaskInvalid), 0u);
}
