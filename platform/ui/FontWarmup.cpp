#include "platform/ui/FontWarmup.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace plat {

namespace {

// The processors the calling thread may run on, and whether there is another beside the one it
// runs on now.
bool otherProcessors(cpu_set_t& allowed, cpu_set_t& others) {
    CPU_ZERO(&allowed);
    const int current = sched_getcpu();
    if (current < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    if (!CPU_ISSET(current, &allowed) || CPU_COUNT(&allowed) < 2)
        return false;
    others = allowed;
    CPU_CLR(current, &others);
    return true;
}

} // namespace

// A new thread is queued on its parent's processor and may wait there until the parent's time
// slice is over, well into the launch (seen so: 2 ms while the other processors were idle). So
// it is made to run on the others, where there are others, until the main thread waits for it:
// from then on the main thread's processor is free for it too (on a machine of two whose other
// processor is busy, say). Let go sooner, it was seen to lose some 0.5 ms to the main thread.
FontWarmup::FontWarmup() {
    cpu_set_t others;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    m_placed = otherProcessors(m_allowed, others) &&
               pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0;
    if (pthread_create(&m_thread, &attributes, &FontWarmup::start, this) != 0) {
        // Placed nowhere in particular, then; without a thread at all, the fonts are read
        // where Qt first needs them, as without this class.
        m_placed = false;
        m_started = pthread_create(&m_thread, nullptr, &FontWarmup::start, this) == 0;
    }
    pthread_attr_destroy(&attributes);
    if (!m_started)
        m_done = true;
}

FontWarmup::~FontWarmup() {
    waitUntilRead();
    if (m_started)
        pthread_join(m_thread, nullptr);
}

void* FontWarmup::start(void* warmup) {
    static_cast<FontWarmup*>(warmup)->run();
    return nullptr;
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

void FontWarmup::letOntoEveryProcessor() {
    if (m_placed && !m_done) {
        pthread_setaffinity_np(m_thread, sizeof m_allowed, &m_allowed);
        m_placed = false;
    }
}

void FontWarmup::waitUntilConfigured() {
    std::unique_lock lock(m_mutex);
    letOntoEveryProcessor();
    m_changed.wait(lock, [this] { return m_configured || m_done; });
}

void FontWarmup::waitUntilRead() {
    tell(Step::Finish); // no go came: the thread ends after fontconfig
    std::unique_lock lock(m_mutex);
    letOntoEveryProcessor();
    m_changed.wait(lock, [this] { return m_done; });
}

void FontWarmup::run() {
    FcInit(); // the configuration and the cache of the installed fonts
    Step step;
    {
        std::unique_lock lock(m_mutex);
        m_configured = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_step != Step::WaitingForQt; });
        step = m_step;
    }
    // Under Qt's own lock, which text laid out meanwhile waits for.
    if (step == Step::FillQtDatabase)
        QFontDatabase::families(); // its first use fills the database
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

} // namespace plat
