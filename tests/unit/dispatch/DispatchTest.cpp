/*
 * The tests check which thread closures run on, in what order, and what happens to bad or throwing
 * ones, for the global queues and the main queue. Work on the global queues is awaited with
 * waitForGlobalQueues. Work for the main thread needs its event loop, which spinUntil keeps
 * turning. Results cross threads in atomics, under a mutex, or in plain variables read only after
 * such a wait.
 */
#include "platform/dispatch/Dispatch.h"
#include "platform/foundation/Log.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace plat;

// Long enough that only a hang reaches it; no test waits for it otherwise.
constexpr int kPatience = 20000;

// Runs the main thread's event loop until the condition holds or patience runs out.
bool spinUntil(const std::function<bool()>& done) {
    // With kPatience at 20000 this allows up to 2000 rounds, and the condition is tested on the
    // calling thread before each one.
    for (int i = 0; i < kPatience / 10 && !done(); ++i)
        testing_support::processEvents(10);
    return done();
}

TEST(GlobalQueue, RunsClosuresOnAWorkerThreadNotTheMainThread) {
    auto* queue = dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(dispatch_queue_get_label(queue), "com.velloro.root.default-priority");

    std::atomic<bool> ran{false};
    // Starts as true so that a closure that never ran cannot pass for one that ran off the main
    // thread.
    std::atomic<bool> onMain{true};
    QThread* mainThread = QCoreApplication::instance()->thread();
    dispatch_async(queue, [&] {
        onMain = QThread::currentThread() == mainThread || isMainThread();
        ran = true;
    });
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(isMainThread());
}

TEST(GlobalQueue, EveryPriorityHasAQueueAndItsClosuresRun) {
    // Atomic because closures of different queues may run at the same time.
    std::atomic<int> runs{0};
    for (long priority : {DISPATCH_QUEUE_PRIORITY_HIGH, DISPATCH_QUEUE_PRIORITY_DEFAULT,
                          DISPATCH_QUEUE_PRIORITY_LOW, DISPATCH_QUEUE_PRIORITY_BACKGROUND}) {
        auto* queue = dispatch_get_global_queue(priority, 0);
        ASSERT_NE(queue, nullptr) << priority;
        EXPECT_EQ(queue, dispatch_get_global_queue(priority, 0)) << "one queue per priority";
        dispatch_async(queue, [&] { ++runs; });
    }
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    EXPECT_EQ(runs, 4);
}

TEST(GlobalQueue, BadArgumentsAreLoggedAndRunNothing) {
    struct Case {
        long priority;
        unsigned long flags;
        const char* error;
    };
    const Case cases[] = {
        {7, 0, "error: dispatch_get_global_queue: no queue of priority 7"},
        {DISPATCH_QUEUE_PRIORITY_DEFAULT, 1,
         "error: dispatch_get_global_queue: flags must be 0, not 1"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // Both a priority without a queue and non-zero flags give null, with the offending number
        // in the log.
        EXPECT_EQ(dispatch_get_global_queue(c.priority, c.flags), nullptr);
        EXPECT_TRUE(log.contains(c.error)) << log.lines().join("\n").toStdString();
    }

    LogCapture log;
    bool ran = false;
    // The null that a failed lookup returns may be passed straight on: the closure is dropped and
    // logged.
    dispatch_async(nullptr, [&] { ran = true; });
    dispatch_async(dispatch_get_global_queue(0, 0), dispatch_block_t());
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    // Gives a closure that had wrongly landed on the main queue the chance to run, so that the
    // check of ran would catch it.
    testing_support::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains("error: dispatch_async: no queue given; the closure is dropped"));
    EXPECT_TRUE(log.contains("error: dispatch_async: an empty closure for "
                             "com.velloro.root.default-priority"));
}

// Loops that never return on their own (the polling loop) must not hold up later closures.
TEST(GlobalQueue, ClosuresThatRunForLongRunSideBySide) {
    constexpr int kLoops = 6;
    std::mutex mutex;
    // Serves two conditions, all started and release, so waiters of both kinds may be sleeping on
    // it and notify_all is needed.
    std::condition_variable changed;
    int started = 0;
    bool release = false;
    for (int i = 0; i < kLoops; ++i) {
        dispatch_async(dispatch_get_global_queue(0, 0), [&] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            // Waiting gives up the mutex, which lets the next closure in to count itself. If the
            // queue ran closures one by one, started would stop at 1.
            changed.wait_for(lock, std::chrono::milliseconds(kPatience), [&] { return release; });
        });
    }
    {
        // The inner block ends the lock before waitForGlobalQueues. The closures need the mutex to
        // wake up and return, so holding it any longer would stall them.
        std::unique_lock lock(mutex);
        // Each closure waits for the others, so they all start only if they run at once.
        changed.wait_for(lock, std::chrono::milliseconds(kPatience),
                         [&] { return started == kLoops; });
        EXPECT_EQ(started, kLoops);
        // Closures that have started but not returned still count as pending.
        EXPECT_EQ(pendingGlobalWork(), kLoops);
        release = true;
        changed.notify_all();
    }
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    EXPECT_EQ(pendingGlobalWork(), 0);
}

TEST(GlobalQueue, AClosureGivesUpWhatItHoldsOnceItHasRun) {
    auto held = std::make_shared<int>(42);
    std::weak_ptr<int> watch = held;
    dispatch_async(dispatch_get_global_queue(0, 0), [held] { EXPECT_EQ(*held, 42); });
    // Leaves the copy inside the closure as the only owner, so the weak pointer expires only once
    // the queue has destroyed the closure.
    held.reset();
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    EXPECT_TRUE(watch.expired());
}

TEST(GlobalQueue, AThrowingClosureIsLoggedAndTheQueueGoesOn) {
    LogCapture log;
    std::atomic<bool> after{false};
    dispatch_async(dispatch_get_global_queue(0, 0), [] { throw std::runtime_error("boom"); });
    // Waiting here makes sure that the throw is over before the next closure is queued.
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    dispatch_async(dispatch_get_global_queue(0, 0), [&] { after = true; });
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    EXPECT_TRUE(log.contains("error: dispatch: a closure on a global queue threw: boom"));
    EXPECT_TRUE(after);
}

TEST(MainQueue, ClosuresFromWorkersRunOnTheMainThreadInOrder) {
    // All pushes and reads happen on the main thread, so neither vector needs a lock.
    std::vector<int> order; // touched on the main thread only
    std::vector<bool> onMain;
    dispatch_async(dispatch_get_global_queue(0, 0), [&] {
        for (int i = 0; i < 5; ++i)
            dispatch_async(dispatch_get_main_queue(), [&, i] {
                order.push_back(i);
                onMain.push_back(isMainThread());
            });
    });
    // Once the worker is done all five closures have been handed over, and the event loop then has
    // to run them.
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    ASSERT_TRUE(spinUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(onMain, std::vector<bool>(5, true));
}

TEST(MainQueue, RunOnMainThreadIsQueuedEvenOnTheMainThread) {
    bool ran = false;
    runOnMainThread([&] { ran = true; });
    EXPECT_FALSE(ran) << "runs after the current event, not within the call";
    ASSERT_TRUE(spinUntil([&] { return ran; }));
}

TEST(MainQueue, RunOnMainThreadAndWaitReturnsAfterTheClosureRan) {
    bool direct = false;
    // Queuing the closure and then waiting for it would block the very thread that has to run it,
    // so on the main thread the call is direct.
    runOnMainThreadAndWait([&] { direct = true; });
    EXPECT_TRUE(direct) << "on the main thread it runs at once";

    std::atomic<bool> workerSaw{false};
    std::atomic<bool> done{false};
    bool ranOnMain = false;
    dispatch_async(dispatch_get_global_queue(0, 0), [&] {
        // A plain local of the worker is enough, since the call does not return before the closure
        // has written to it.
        bool value = false;
        runOnMainThreadAndWait([&] {
            ranOnMain = isMainThread();
            value = true;
        });
        workerSaw = value;
        done = true;
    });
    // The worker is blocked until its closure gets a turn, so the main thread has to run its event
    // loop before it waits for the queues.
    ASSERT_TRUE(spinUntil([&] { return done.load(); }));
    ASSERT_TRUE(waitForGlobalQueues(kPatience));
    EXPECT_TRUE(workerSaw);
    EXPECT_TRUE(ranOnMain);
}

} // namespace
