/*
 * Runs closures either on a shared pool of worker threads or on the main thread's event loop. A
 * queue is only a label, a rank and a main flag; waiting closures lie in the pool, in one deque
 * for each rank, or in Qt's event queue. dispatch_async reads the flag and sends the closure one
 * way or the other. Workers are detached threads that take closures under PoolState's mutex, run
 * them without it and leave after an idle spell. The counts in PoolState decide when a worker is
 * added and when waitForGlobalQueues may return.
 */
#include "platform/dispatch/Dispatch.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <pthread.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {

class DispatchQueue {
public:
    DispatchQueue(QString label, int rank, bool main)
        : m_label(std::move(label)), m_rank(rank), m_main(main) {}
    const QString& label() const { return m_label; }
    int rank() const { return m_rank; }
    bool isMain() const { return m_main; }

private:
    QString m_label;
    int m_rank; // 0 runs first
    bool m_main;
};

namespace {

// Ranks run from 0 to 3 and index both PoolState::queued and the table in globalQueue, which must
// change together with this number.
constexpr int kPriorities = 4;
// A loop that never ends holds its worker for good; past this many workers new closures wait.
constexpr int kMaxWorkers = 64;
constexpr auto kIdleTimeout = std::chrono::seconds(10);

// Shared by the pool and its workers: a worker still running when the process ends keeps it alive.
struct PoolState {
    // Guards the deques, the counts and the closing flag. The wait conditions read them, so they
    // may change only while it is held.
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable quiet;
    std::array<std::deque<dispatch_block_t>, kPriorities> queued;
    // The sum of the deques' sizes, kept so that hasWork need not walk them.
    int queuedCount = 0;
    int running = 0;
    int idle = 0;
    int workers = 0;
    bool closing = false;

    bool hasWork() const { return queuedCount > 0; }
    // Scans from rank 0 up, so a lower rank starts only when the higher ones are empty; within a
    // rank the oldest closure goes first. The mutex must be held.
    dispatch_block_t take() {
        for (auto& q : queued) {
            if (!q.empty()) {
                dispatch_block_t block = std::move(q.front());
                q.pop_front();
                --queuedCount;
                return block;
            }
        }
        return {};
    }
};

// An exception that left the thread function would end the process through std::terminate, so it
// is logged and dropped here.
void runBlock(dispatch_block_t& block) {
    try {
        block();
    } catch (const std::exception& e) {
        logError(QStringLiteral("dispatch: a closure on a global queue threw: %1")
                     .arg(QString::fromUtf8(e.what())));
    } catch (...) {
        logError(QStringLiteral("dispatch: a closure on a global queue threw"));
    }
}

// The state comes in by value: this reference keeps the mutex alive until the lock below is
// released on return, even when the Pool is gone.
void workerLoop(std::shared_ptr<PoolState> s) {
    pthread_setname_np(pthread_self(), "velloro-worker");
    std::unique_lock lock(s->mutex);
    for (;;) {
        if (!s->hasWork()) {
            ++s->idle;
            // Ends early for work or for closing; false means the whole idle time went by with
            // neither.
            bool woke =
                s->work.wait_for(lock, kIdleTimeout, [&] { return s->hasWork() || s->closing; });
            --s->idle;
            // Work still queued at closing is taken before the worker leaves. The counts fall
            // under the same lock as this check, so submit does not rely on a worker that is about
            // to go.
            if (!woke || !s->hasWork()) {
                --s->workers;
                return;
            }
        }
        dispatch_block_t block = s->take();
        ++s->running;
        // The closure runs unlocked, so it may itself call dispatch_async, and other workers can
        // take work meanwhile.
        lock.unlock();
        runBlock(block);
        block = nullptr; // the closure's references go before the work counts as done
        lock.lock();
        --s->running;
        // A closure that queued another leaves one of the counts above 0, so waiters are told only
        // when the whole chain has ended.
        if (s->queuedCount == 0 && s->running == 0)
            s->quiet.notify_all();
    }
}

class Pool {
public:
    Pool() : m_state(std::make_shared<PoolState>()) {}
    ~Pool() {
        // Idle workers leave; busy ones finish with their own reference to the state.
        std::lock_guard lock(m_state->mutex);
        m_state->closing = true;
        m_state->work.notify_all();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void submit(int rank, dispatch_block_t block) {
        std::lock_guard lock(m_state->mutex);
        m_state->queued[std::size_t(rank)].push_back(std::move(block));
        ++m_state->queuedCount;
        // Every queued closure needs an idle worker of its own, else a long one starves it.
        if (m_state->queuedCount > m_state->idle && m_state->workers < kMaxWorkers) {
            // Counted here and not in the new thread, so the next submit sees it at once. With one
            // idle worker, a first closure gives 1 > 1 and no thread; a second one queued before
            // that worker wakes gives 2 > 1 and starts one.
            ++m_state->workers;
            std::thread(workerLoop, m_state).detach();
        }
        m_state->work.notify_one();
    }

    bool waitQuiet(int timeoutMilliseconds) {
        std::unique_lock lock(m_state->mutex);
        // The condition is tested before sleeping, so a pool with nothing to do returns true at
        // once, without a notification.
        return m_state->quiet.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [&] {
            return m_state->queuedCount == 0 && m_state->running == 0;
        });
    }

    int pending() {
        std::lock_guard lock(m_state->mutex);
        return m_state->queuedCount + m_state->running;
    }

private:
    std::shared_ptr<PoolState> m_state;
};

Pool& pool() {
    static Pool p;
    return p;
}

DispatchQueue& globalQueue(int rank) {
    // Made once, so a rank gives the same address each time and queues can be compared by pointer.
    static std::array<DispatchQueue, kPriorities> queues{
        DispatchQueue(QStringLiteral("com.velloro.root.high-priority"), 0, false),
        DispatchQueue(QStringLiteral("com.velloro.root.default-priority"), 1, false),
        DispatchQueue(QStringLiteral("com.velloro.root.low-priority"), 2, false),
        DispatchQueue(QStringLiteral("com.velloro.root.background-priority"), 3, false),
    };
    return queues[std::size_t(rank)];
}

// Static initialisation runs on the main thread; the fallback when there is no application.
const std::thread::id g_loadThread = std::this_thread::get_id();

} // namespace

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags) {
    if (flags != 0) {
        logError(QStringLiteral("dispatch_get_global_queue: flags must be 0, not %1").arg(flags));
        return nullptr;
    }
    switch (priority) {
    case DISPATCH_QUEUE_PRIORITY_HIGH:
        return &globalQueue(0);
    case DISPATCH_QUEUE_PRIORITY_DEFAULT:
        return &globalQueue(1);
    case DISPATCH_QUEUE_PRIORITY_LOW:
        return &globalQueue(2);
    case DISPATCH_QUEUE_PRIORITY_BACKGROUND:
        return &globalQueue(3);
    default:
        logError(
            QStringLiteral("dispatch_get_global_queue: no queue of priority %1").arg(priority));
        return nullptr;
    }
}

dispatch_queue_t dispatch_get_main_queue() {
    // The rank is not read for this queue, because dispatch_async tests isMain() first.
    static DispatchQueue mainQueue(QStringLiteral("com.velloro.main-thread"), 0, true);
    return &mainQueue;
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) {
    if (!queue) {
        logError(QStringLiteral("dispatch_async: no queue given; the closure is dropped"));
        return;
    }
    if (!block) {
        logError(QStringLiteral("dispatch_async: an empty closure for %1").arg(queue->label()));
        return;
    }
    if (queue->isMain())
        runOnMainThread(std::move(block));
    else
        pool().submit(queue->rank(), std::move(block));
}

QString dispatch_queue_get_label(dispatch_queue_t queue) {
    return queue ? queue->label() : QString();
}

bool isMainThread() {
    if (auto* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_loadThread;
}

void runOnMainThread(std::function<void()> closure) {
    if (!closure)
        return;
    auto* app = QCoreApplication::instance();
    if (!app) {
        logError(QStringLiteral("runOnMainThread: no application object; the closure is dropped"));
        return;
    }
    // Qt delivers events posted to one object in the order of posting, which keeps the main
    // queue's closures in order.
    QMetaObject::invokeMethod(app, std::move(closure), Qt::QueuedConnection);
}

void runOnMainThreadAndWait(const std::function<void()>& closure) {
    if (!closure)
        return;
    // Runs directly: a blocking queued call to the caller's own thread would deadlock.
    if (isMainThread()) {
        closure();
        return;
    }
    auto* app = QCoreApplication::instance();
    if (!app) {
        logError(QStringLiteral("runOnMainThreadAndWait: no application object; nothing runs"));
        return;
    }
    QMetaObject::invokeMethod(app, closure, Qt::BlockingQueuedConnection);
}

bool waitForGlobalQueues(int timeoutMilliseconds) {
    return pool().waitQuiet(timeoutMilliseconds);
}

int pendingGlobalWork() {
    return pool().pending();
}

} // namespace plat
