#include "platform/ui/BackgroundTime.h"

#include "platform/ui/KeepAlivePolicy.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace plat {

BackgroundTime::BackgroundTime(TimeInterval allowance, QObject* parent)
    : QObject(parent), m_allowance(allowance) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BackgroundTime::expire);
}

void BackgroundTime::enter() {
    {
        std::lock_guard lock(m_mutex);
        m_inBackground = true;
        m_expired = false;
        m_enteredAt = Date::now();
    }
    arm();
}

void BackgroundTime::leave() {
    {
        std::lock_guard lock(m_mutex);
        m_inBackground = false;
        m_expired = false;
    }
    m_timer.stop();
}

void BackgroundTime::clockChanged() {
    arm();
}

TimeInterval BackgroundTime::remainingLocked() const {
    if (!m_inBackground)
        return std::numeric_limits<double>::max();
    if (m_expired)
        return 0;
    const TimeInterval spent = Date::now().timeIntervalSinceDate(m_enteredAt);
    return std::clamp(m_allowance - std::max(0.0, spent), 0.0, m_allowance);
}

TimeInterval BackgroundTime::remaining() const {
    std::lock_guard lock(m_mutex);
    return remainingLocked();
}

std::uint32_t BackgroundTime::begin(std::function<void()> expirationHandler) {
    std::lock_guard lock(m_mutex);
    if (m_inBackground && (m_expired || remainingLocked() <= 0))
        return 0;
    const std::uint32_t id = m_next++;
    if (m_next == 0)
        m_next = 1;
    m_tasks[id] = std::move(expirationHandler);
    return id;
}

void BackgroundTime::end(std::uint32_t identifier) {
    std::lock_guard lock(m_mutex);
    m_tasks.erase(identifier);
}

void BackgroundTime::arm() {
    m_timer.stop();
    TimeInterval left;
    {
        std::lock_guard lock(m_mutex);
        if (!m_inBackground || m_expired)
            return;
        left = remainingLocked();
    }
    // Waits in steps of at most a minute, so a frozen or moved clock is seen soon. On a running
    // clock each step ends with a keep-alive run (a whole minute and one second), so that in the
    // background nothing but those runs wakes the program until the time is up.
    double stepMs = 60000.0;
    if (!Clock::isFrozen()) {
        const Date now = Date::now();
        const Date run = nextMinutePlusOneSecond(now);
        if (run.isValid())
            stepMs = run.timeIntervalSinceDate(now) * 1000.0;
    }
    m_timer.start(int(std::min(left * 1000.0, stepMs) + 1.0));
}

void BackgroundTime::expire() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(m_mutex);
        if (!m_inBackground || m_expired)
            return;
        if (remainingLocked() > 0) {
            // Not yet (the clock stood still or went back).
        } else {
            m_expired = true;
            // Each handler is called once; the task stays open until it is ended.
            for (auto& [id, handler] : m_tasks)
                if (handler)
                    handlers.push_back(std::exchange(handler, nullptr));
        }
    }
    if (handlers.empty()) {
        arm();
        return;
    }
    for (auto& handler : handlers)
        handler();
}

} // namespace plat
