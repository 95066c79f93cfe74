#pragma once

#include "platform/foundation/Date.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace plat {

// Background time and background tasks. Each stay in the background grants an allowance of
// time, counted down on the device clock; when it runs out, every open task's expiration
// handler is called once, on the main thread, and no new task is granted until the next stay.
// In the foreground the time left is unbounded. begin/end/remaining are safe from any thread;
// enter/leave/clockChanged run on the main thread.
class BackgroundTime : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTime(TimeInterval allowance, QObject* parent = nullptr);

    void enter(); // the application entered the background
    void leave(); // it came back
    void clockChanged();

    TimeInterval remaining() const;
    // 0 (the invalid identifier) when no task can be granted.
    std::uint32_t begin(std::function<void()> expirationHandler);
    void end(std::uint32_t identifier);
    // The milliseconds of real time until it next looks at the clock, -1 when it does not (tests).
    int nextCheckIn() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

private:
    void arm();
    void expire();
    TimeInterval remainingLocked() const;
    TimeInterval m_allowance;
    mutable std::mutex m_mutex;
    bool m_inBackground = false;
    bool m_expired = false;
    Date m_enteredAt;
    std::uint32_t m_next = 1;
    std::map<std::uint32_t, std::function<void()>> m_tasks;
    QTimer m_timer;
};

} // namespace plat
