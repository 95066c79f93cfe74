#pragma once

#include <QObject>
#include <QTimer>

namespace plat {

// Fires at each whole minute of the device clock while started, for clocks shown to the
// minute: they change when the minute does, and the program is not woken in between (in the
// background nothing else should wake it between two keep-alive runs). When the device clock
// is set or moved (deviceClockMoved, which the application calls) it fires at once and waits
// for the new clock's next minute. Main thread.
class MinuteTimer : public QObject {
    Q_OBJECT
public:
    explicit MinuteTimer(QObject* parent = nullptr);
    ~MinuteTimer() override;

    // The device clock was set or moved: every started timer fires and re-arms.
    static void deviceClockMoved();

    void start();
    void stop();
    bool isActive() const { return m_active; }
    // The milliseconds of real time until the next fire, -1 when stopped (tests).
    int remainingTime() const { return m_active ? m_timer.remainingTime() : -1; }

signals:
    void minute();

private:
    void arm();
    void timeout();
    void clockMoved();
    QTimer m_timer;
    double m_target = 0; // the whole minute waited for, in seconds of the device clock
    bool m_active = false;
};

} // namespace plat
