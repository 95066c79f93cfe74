#pragma once

#include <condition_variable>
#include <mutex>

#include <pthread.h>
#include <sched.h>

namespace plat {

// Reads the system's fonts on a thread of its own while the main thread makes the Qt
// application and the first screen, so that the first text laid out finds them read: the
// font configuration first (it needs no Qt; the longest part), then, once told that the Qt
// application exists, Qt's font database. Both are safe from any thread: fontconfig publishes
// its configuration with an atomic exchange and Qt's font database locks its own mutex. A font
// the main thread wants sooner is simply read there, as without this.
//
// Made before the Qt application; fillQtDatabase() once it exists; waitUntilRead() before the
// first window is shown, and on every way out before the Qt application goes.
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup(); // waits for the thread
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    // The Qt application exists: the thread may fill Qt's font database.
    void fillQtDatabase();
    // Until the thread is done; without fillQtDatabase() before, it ends after fontconfig.
    void waitUntilRead();

private:
    enum class Step { WaitingForQt, FillQtDatabase, Finish };
    static void* start(void* warmup);
    void run();
    void tell(Step step);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Step m_step = Step::WaitingForQt;
    bool m_done = false;
    cpu_set_t m_allowed; // the processors the thread may use once it runs
    bool m_placed = false;
    bool m_started = true;
    pthread_t m_thread{};
};

} // namespace plat
