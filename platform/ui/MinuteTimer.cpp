/*
 * Aims a single-shot timer at the next whole minute of the device clock and emits minute() once
 * the clock reaches it. timeout() checks the clock before firing, and a shared list lets
 * deviceClockMoved() reach the live timers.
 */
#include "platform/ui/MinuteTimer.h"

#include "platform/foundation/Date.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {

namespace {
std::vector<MinuteTimer*>& timers() {
    static std::vector<MinuteTimer*> all;
    return all;
}
} // namespace

MinuteTimer::MinuteTimer(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MinuteTimer::timeout);
    timers().push_back(this);
}

MinuteTimer::~MinuteTimer() {
    auto& all = timers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void MinuteTimer::deviceClockMoved() {
    const std::vector<MinuteTimer*> all = timers(); // a fire may make or destroy timers
    for (MinuteTimer* timer : all)
        if (std::find(timers().begin(), timers().end(), timer) != timers().end())
            timer->clockMoved();
}

void MinuteTimer::start() {
    m_active = true;
    arm();
}

void MinuteTimer::stop() {
    m_active = false;
    m_timer.stop();
}

void MinuteTimer::arm() {
    const double now = Clock::now().unixSeconds();
    // At 125 s the target is 2 * 60 + 60 = 180; at exactly 120 it is 180 too, so the wait is never
    // zero.
    m_target = std::floor(now / 60.0) * 60.0 + 60.0;
    m_timer.start(int(std::ceil((m_target - now) * 1000.0)));
}

void MinuteTimer::timeout() {
    if (!m_active)
        return;
    const double now = Clock::now().unixSeconds();
    if (now < m_target - 60.0) {
        arm(); // the clock went back unannounced: wait for its own next minute
        return;
    }
    if (now < m_target) {
        // Early, or the clock stands still: wait for the rest.
        m_timer.start(int(std::ceil((m_target - now) * 1000.0)));
        return;
    }
    // Armed before the signal, so a slot that calls stop() is not undone and one that destroys
    // this timer leaves nothing to touch.
    arm();
    emit minute();
}

void MinuteTimer::clockMoved() {
    if (!m_active)
        return;
    arm();
    emit minute();
}

} // namespace plat
