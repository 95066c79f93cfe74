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
// its configuration with an atomic exchange and Qt's font database locks its own mutex, which
// text laid out while the thread fills the database waits for. Text laid out before the
// configuration is read would read it again beside the thread, so the launch waits for that.
//
// Made before the Qt application; fillQtDatabase() once it exists; waitUntilConfigured() before
// the first text is laid out; waitUntilRead() on every way out before the Qt application goes.
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup(); // waits for the thread
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    // The Qt application exists: the thread may fill Qt's font database.
    void fillQtDatabase();
    // Until fontconfig's configuration is read: text may be laid out from then on.
    void waitUntilConfigured();
    // Until the thread is done; without fillQtDatabase() before, it ends after fontconfig.
    void waitUntilRead();

private:
    enum class Step { WaitingForQt, FillQtDatabase, Finish };
    static void* start(void* warmup);
    void run();
    void tell(Step step);
    void letOntoEveryProcessor(); // with m_mutex held

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Step m_step = Step::WaitingForQt;
    bool m_configured = false;
    bool m_done = false;
    cpu_set_t m_allowed; // the processors the thread may use once it runs
    bool m_placed = false;
    bool m_started = true;
    pthread_t m_thread{};
};

} // namespace plat
