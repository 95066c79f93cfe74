#include "platform/ui/MinuteTimer.h"

#include "platform/foundation/Date.h"
#include "platform/ui/Application.h"

#include <cmath>

namespace plat {

MinuteTimer::MinuteTimer(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MinuteTimer::timeout);
    connect(&Application::sharedApplication(), &Application::deviceClockMoved, this,
            &MinuteTimer::clockMoved);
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
