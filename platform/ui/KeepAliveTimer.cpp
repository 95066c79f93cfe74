#include "platform/ui/KeepAliveTimer.h"

#include "platform/ui/KeepAlivePolicy.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {

Date nextMinutePlusOneSecond(const Date& now) {
    if (!now.isValid())
        return Date();
    const double s = now.unixSeconds();
    double candidate = std::floor((s - 1.0) / 60.0) * 60.0 + 1.0;
    while (candidate <= s)
        candidate += 60.0;
    return Date::fromUnixSeconds(candidate);
}

Date nextKeepAliveRun(const Date& now, const Date& lastRun, TimeInterval timeout) {
    if (!now.isValid() || !lastRun.isValid() || !(timeout > 0) || std::isinf(timeout))
        return Date();
    const Date minute = nextMinutePlusOneSecond(now);
    const Date limit = lastRun.addingTimeInterval(timeout);
    return limit.unixSeconds() < minute.unixSeconds() ? limit : minute;
}

KeepAliveTimer::KeepAliveTimer(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &KeepAliveTimer::fire);
}

void KeepAliveTimer::install(TimeInterval timeout, std::function<void()> handler) {
    m_handler = std::make_shared<std::function<void()>>(std::move(handler));
    m_timeout = timeout;
    if (m_running) {
        m_lastRun = Date::now(); // its timeout counts from its installation
        arm();
    }
}

void KeepAliveTimer::clear() {
    m_handler.reset();
    m_timeout = 0;
    m_timer.stop();
    m_armedFor = Date();
}

void KeepAliveTimer::start() {
    m_running = true;
    m_lastRun = Date::now();
    arm();
}

void KeepAliveTimer::stop() {
    m_running = false;
    m_timer.stop();
    m_armedFor = Date();
}

Date KeepAliveTimer::next() const {
    if (!m_running || !m_handler)
        return Date();
    // A run armed for a time the clock has jumped past is due now.
    if (m_armedFor.isValid() && Date::now().unixSeconds() >= m_armedFor.unixSeconds())
        return m_armedFor;
    return nextKeepAliveRun(Date::now(), m_lastRun, m_timeout);
}

void KeepAliveTimer::arm() {
    m_timer.stop();
    m_armedFor = Date();
    if (!m_running || !m_handler)
        return;
    const Date when = nextKeepAliveRun(Date::now(), m_lastRun, m_timeout);
    if (!when.isValid())
        return;
    const double ms = when.timeIntervalSinceDate(Date::now()) * 1000.0;
    m_timer.start(ms > 0 ? int(std::min(ms + 1.0, 3600000.0)) : 0);
    m_armedFor = when;
}

void KeepAliveTimer::fire() {
    if (!m_running || !m_handler)
        return;
    if (Date::now().unixSeconds() < m_armedFor.unixSeconds()) {
        // Early (timer slack) or the clock stands still: wait on.
        const double ms = m_armedFor.timeIntervalSinceDate(Date::now()) * 1000.0;
        m_timer.start(int(std::min(ms + 1.0, 3600000.0)));
        return;
    }
    runNow();
}

void KeepAliveTimer::runNow() {
    auto handler = m_handler; // a run that replaces the handler must not destroy itself
    m_lastRun = Date::now();
    if (handler && *handler)
        (*handler)();
    if (m_running)
        arm();
}

void KeepAliveTimer::clockChanged() {
    if (!m_running || !m_handler)
        return;
    if (m_armedFor.isValid() && Date::now().unixSeconds() >= m_armedFor.unixSeconds())
        m_timer.start(0); // its time has come: run on the next turn of the event loop
    else
        arm(); // the clock went back, or forward short of the run: wait for the new time
}

} // namespace plat
