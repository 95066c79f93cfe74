#include "platform/ui/FontWarmup.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace plat {

namespace {

// A new thread is queued on its parent's processor and may wait there until the parent's time
// slice is over, well into the launch (seen so: 2 ms while the other processors were idle). Off
// that processor, where there is another, it starts at once.
void keepOffCurrentProcessor(std::thread& thread) {
    const int current = sched_getcpu();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (current < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    if (!CPU_ISSET(current, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(current, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

} // namespace

FontWarmup::FontWarmup() : m_thread([this] { run(); }) {
    keepOffCurrentProcessor(m_thread);
}

FontWarmup::~FontWarmup() {
    waitUntilRead();
    m_thread.join();
}

void FontWarmup::tell(Step step) {
    {
        std::lock_guard lock(m_mutex);
        if (m_step == Step::WaitingForQt)
            m_step = step;
    }
    m_changed.notify_all();
}

void FontWarmup::fillQtDatabase() {
    tell(Step::FillQtDatabase);
}

void FontWarmup::waitUntilRead() {
    tell(Step::Finish); // no go came: the thread ends after fontconfig
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
}

void FontWarmup::run() {
    FcInit(); // the configuration and the cache of the installed fonts
    Step step;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_step != Step::WaitingForQt; });
        step = m_step;
    }
    if (step == Step::FillQtDatabase)
        QFontDatabase::families(); // its first use fills the database
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

} // namespace plat
