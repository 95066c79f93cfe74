// A probe preloaded (LD_PRELOAD) into a Qt Widgets program by the launch and background
// benchmarks. It changes nothing unless VELLORO_PROBE_OUT names a file, and it is the same code
// in every program it measures, so the figures of two programs compare fairly.
//
// The first frame: the first paint event of any widget, once the event loop has turned after
// it (the paint is then flushed to the window's backing store). At that moment the probe writes
//     frame_ns=<CLOCK_MONOTONIC> cpu_ns=<CPU time of the process so far> vmhwm_kb=<VmHWM>
//     vmrss_kb=<VmRSS> rssanon_kb=.. rssfile_kb=..
// to VELLORO_PROBE_OUT. Then, by VELLORO_PROBE_AFTER_FRAME:
//     exit (default)  ends the process at once (nothing after the first frame is measured);
//     home            clicks the device's Home button (the QPushButton named "homeButton"), as a
//                     user would, and lets the program run on;
//     stay            lets the program run on.
// VELLORO_PROBE_GRAB names a PNG file to save the first shown window in, as it was drawn.
// While it runs on, the probe counts in a shared page (VELLORO_PROBE_COUNTERS, 4 KiB, three
// 64-bit counters: event-loop wake-ups, timer events, and the CLOCK_MONOTONIC of the last
// wake-up) so that a launcher reads them without waking the program. At the end of the
// program it appends to VELLORO_PROBE_OUT the timer events counted per receiving class (a QTimer
// by its parent's class too), and each one's time ("timer_at <CLOCK_REALTIME> <class>").

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QByteArray statusField(const QByteArray& status, const char* name) {
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(name))
            return line.mid(qsizetype(std::strlen(name))).simplified().split(' ').value(0);
    return "0";
}

void appendToOut(const QByteArray& text) {
    QFile out(qEnvironmentVariable("VELLORO_PROBE_OUT"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write(text);
}

struct Counters {
    std::atomic<std::uint64_t> wakeups;
    std::atomic<std::uint64_t> timerEvents;
    std::atomic<std::int64_t> lastWakeNs;
};

class Probe : public QObject {
public:
    Probe() {
        const QByteArray path = qgetenv("VELLORO_PROBE_COUNTERS");
        if (path.isEmpty())
            return;
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0)
            return;
        if (::ftruncate(fd, 4096) == 0) {
            void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (page != MAP_FAILED)
                m_counters = new (page) Counters{};
        }
        ::close(fd);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_framed) {
                m_framed = true;
                QMetaObject::invokeMethod(
                    this, [this] { firstFrame(); }, Qt::QueuedConnection);
            }
            break;
        case QEvent::Timer:
            if (m_counting) {
                if (m_counters)
                    m_counters->timerEvents.fetch_add(1, std::memory_order_relaxed);
                std::string name = watched->metaObject()->className();
                // A QTimer says little; the object that owns it says whose it is.
                if (watched->parent() && name == "QTimer")
                    name += std::string("/") + watched->parent()->metaObject()->className();
                ++m_timersByClass[name];
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                if (m_timerLog.size() < 1000)
                    m_timerLog.push_back({name, double(now.tv_sec) + double(now.tv_nsec) / 1e9});
            }
            break;
        default:
            break;
        }
        return false;
    }

    void finish() {
        if (m_timersByClass.empty())
            return;
        QByteArray text;
        for (const auto& [name, count] : m_timersByClass)
            text += "timer_events " + QByteArray(name.c_str()) + ' ' +
                    QByteArray::number(qulonglong(count)) + '\n';
        for (const auto& [name, at] : m_timerLog)
            text += "timer_at " + QByteArray::number(at, 'f', 3) + ' ' + QByteArray(name.c_str()) +
                    '\n';
        appendToOut(text);
    }

private:
    void firstFrame() {
        const std::int64_t at = monotonicNs();
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        QFile status(QStringLiteral("/proc/self/status"));
        QByteArray fields;
        if (status.open(QIODevice::ReadOnly))
            fields = status.readAll();
        appendToOut("frame_ns=" + QByteArray::number(qint64(at)) +
                    " cpu_ns=" + QByteArray::number(qint64(cpu.tv_sec) * 1000000000 + cpu.tv_nsec) +
                    " vmhwm_kb=" + statusField(fields, "VmHWM:") +
                    " vmrss_kb=" + statusField(fields, "VmRSS:") +
                    " rssanon_kb=" + statusField(fields, "RssAnon:") +
                    " rssfile_kb=" + statusField(fields, "RssFile:") + '\n');

        // What the first frame shows, to see that the measure is fair (after the figures).
        const QString grab = qEnvironmentVariable("VELLORO_PROBE_GRAB");
        if (!grab.isEmpty()) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible()) {
                    top->grab().save(grab);
                    break;
                }
            }
        }

        const QByteArray after = qgetenv("VELLORO_PROBE_AFTER_FRAME");
        if (after.isEmpty() || after == "exit")
            std::_Exit(0);
        if (after == "home") {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (widget->objectName() == QLatin1String("homeButton")) {
                    if (auto* button = qobject_cast<QPushButton*>(widget))
                        button->click();
                    break;
                }
            }
        }
        m_counting = true;
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
                if (m_counters) {
                    m_counters->wakeups.fetch_add(1, std::memory_order_relaxed);
                    m_counters->lastWakeNs.store(monotonicNs(), std::memory_order_relaxed);
                }
            });
        }
        appendToOut("after_frame=" + after + '\n');
    }

    bool m_framed = false;
    bool m_counting = false;
    Counters* m_counters = nullptr;
    std::map<std::string, std::uint64_t> m_timersByClass;
    std::vector<std::pair<std::string, double>> m_timerLog; // receiver, CLOCK_REALTIME
};

void installProbe() {
    if (qEnvironmentVariableIsEmpty("VELLORO_PROBE_OUT"))
        return;
    auto* probe = new Probe; // lives as long as the process
    QCoreApplication::instance()->installEventFilter(probe);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, probe,
                     [probe] { probe->finish(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
