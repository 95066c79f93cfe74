#pragma once

#include <QString>

#include <climits>
#include <functional>

namespace plat {

// A closure handed to a queue. It is copied when queued and destroyed (with every reference it
// holds) once it has run.
using dispatch_block_t = std::function<void()>;

class DispatchQueue;
// Global queues live for the process; a queue reference never dangles.
using dispatch_queue_t = DispatchQueue*;

inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = INT16_MIN;

// The global concurrent queue of a priority. Its closures run on worker threads of one shared
// pool, never on the main thread; a closure that runs for long (a loop that sleeps) does not hold
// up the others, the pool starts another worker. Queued closures of a higher priority start
// first. Flags must be 0 and the priority one of the four above: anything else gives nullptr
// with an error in the log.
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);

// The main thread's queue: its closures run on the main thread's event loop, one at a time, in
// the order they were queued.
dispatch_queue_t dispatch_get_main_queue();

// Queues the closure and returns at once. A null queue or an empty closure is logged as an
// error and nothing runs.
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);

// The queue's label ("com.velloro.root.default-priority", "com.velloro.main-thread").
QString dispatch_queue_get_label(dispatch_queue_t queue);

// For platform code that must reach widgets from any thread.
bool isMainThread();
// Queues the closure on the main thread's event loop, also when called on the main thread (it
// then runs after the current event). Needs a Q(Core)Application.
void runOnMainThread(std::function<void()> closure);
// Runs the closure on the main thread and returns after it has run: at once when called there.
// Never call it from a worker while the main thread waits for that worker.
void runOnMainThreadAndWait(const std::function<void()>& closure);

// Tests: waits until no closure of the global queues is queued or running, or until the time
// is up (false then). Closures queued on the main thread are not counted.
bool waitForGlobalQueues(int timeoutMilliseconds);
// Closures of the global queues queued or running now.
int pendingGlobalWork();

} // namespace plat
