#pragma once

#include "platform/foundation/Date.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace plat {

// The installed keep-alive handler and the timer that runs it while the application is in
// the background, at the times nextKeepAliveRun gives. The timer waits for times of the
// device clock, so it re-arms when that clock is set or moved (clockChanged). Main thread.
class KeepAliveTimer : public QObject {
    Q_OBJECT
public:
    explicit KeepAliveTimer(QObject* parent = nullptr);

    // Replaces the handler (the old closure, with every reference it holds, is destroyed now
    // unless it is running; then when its run ends).
    void install(TimeInterval timeout, std::function<void()> handler);
    void clear();
    bool hasHandler() const { return bool(m_handler); }
    TimeInterval timeout() const { return m_timeout; }

    // Background: runs from now on, the stay's start counting as the last run.
    void start();
    void stop();
    bool isRunning() const { return m_running; }

    void runNow();
    void clockChanged();
    Date next() const; // NaN when nothing is due
    Date lastRun() const { return m_lastRun; }

private:
    void arm();
    void fire();
    std::shared_ptr<std::function<void()>> m_handler;
    TimeInterval m_timeout = 0;
    Date m_lastRun;
    Date m_armedFor; // the time the timer waits for
    bool m_running = false;
    QTimer m_timer;
};

} // namespace plat
