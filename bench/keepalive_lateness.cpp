// How late a due message goes out in the background: the real keep-alive timer
// (plat::KeepAliveTimer, whose next run nextKeepAliveRun gives) drives a pass over a pending
// list for many hours of the device clock, and each pass sends what the sender's due test
// (messages::isDue) finds due. The clock is frozen and moved by the benchmark to each run the
// timer has armed for, plus the timer's own rounding up of its wait to the next millisecond;
// the timer's queued fire then runs the handler as it does in the program. The lateness of a
// send is the clock at its pass minus the record's send time.
//
// Then a few runs of the same timer on the running clock, each half a second away: the real
// timer's wait and the event loop added.
//
// Send times set through the picker are whole minutes: those are held to the goal of 2 s.
// A few records at odd seconds (a list written by another program) are reported apart: they
// go out at the first run after them, so up to a minute and a second late.
//
//     bench_keepalive_lateness [HOURS]    (default 24)

#include "messages/MessageRecord.h"
#include "platform/foundation/Date.h"
#include "platform/ui/KeepAliveTimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kTimeout = 600.0;       // the application's keep-alive timeout
constexpr double kTimerRounding = 0.001; // the timer waits whole milliseconds, rounded up
constexpr double kGoal = 2.0;
constexpr int kRealSamples = 5;

struct Stats {
    int count = 0;
    double worst = 0;
    double sum = 0;
    void add(double lateness) {
        ++count;
        worst = std::max(worst, lateness);
        sum += lateness;
    }
    double mean() const { return count ? sum / count : 0; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const double hours = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 24.0;

    // Background entered at an odd moment: 2027-03-28T00:00:17.25Z.
    const double day = 1806192000.0; // 2027-03-28T00:00:00Z
    const double start = day + 17.25;
    const double end = start + hours * 3600.0;
    plat::Clock::freeze(plat::Date::fromUnixSeconds(start));

    // About a third of the whole minutes, a few of them twice, chosen by a fixed sequence.
    struct Pending {
        plat::Value record;
        double sendTime;
        bool wholeMinute;
    };
    std::vector<Pending> pending;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const double lastMinute = std::floor((end - 120.0) / 60.0) * 60.0;
    for (double minute = std::ceil(start / 60.0) * 60.0; minute <= lastMinute; minute += 60.0) {
        const std::uint32_t pick = next() % 6;
        const int copies = pick < 2 ? 1 : pick == 2 ? 2 : 0;
        for (int i = 0; i < copies; ++i)
            pending.push_back({messages::makeRecord(plat::Date::fromUnixSeconds(minute),
                                                    QStringLiteral("+15550100"), QString(),
                                                    QStringLiteral("hello")),
                               minute, true});
    }
    for (double offset : {0.5, 1.0, 1.0005, 1.5, 30.0, 59.0, 59.999}) {
        const double t = day + 3600.0 * 2 + 60.0 * std::floor(offset) + offset;
        if (t < end - 120.0)
            pending.push_back(
                {messages::makeRecord(plat::Date::fromUnixSeconds(t), QStringLiteral("+15550101"),
                                      QString(), QStringLiteral("odd")),
                 t, false});
    }
    const std::size_t scheduled = pending.size();

    Stats whole, odd, oddAfterMinute;
    int runs = 0;
    double lastRun = start;
    double longestGap = 0;
    plat::KeepAliveTimer timer;
    timer.install(kTimeout, [&] {
        const plat::Date now = plat::Date::now();
        ++runs;
        longestGap = std::max(longestGap, now.unixSeconds() - lastRun);
        lastRun = now.unixSeconds();
        std::erase_if(pending, [&](const Pending& p) {
            if (!messages::isDue(p.record, now))
                return false;
            const double lateness = now.unixSeconds() - p.sendTime;
            if (p.wholeMinute) {
                whole.add(lateness);
            } else {
                odd.add(lateness);
                oddAfterMinute.add(now.unixSeconds() - std::floor(p.sendTime / 60.0) * 60.0);
            }
            return true;
        });
    });
    timer.start();

    while (plat::Date::now().unixSeconds() < end) {
        const plat::Date when = timer.next();
        if (!when.isValid()) {
            std::fprintf(stderr, "the keep-alive timer has no next run\n");
            return 1;
        }
        plat::Clock::freeze(when.addingTimeInterval(kTimerRounding));
        const int before = runs;
        timer.clockChanged();
        for (int turn = 0; runs == before && turn < 1000; ++turn)
            QCoreApplication::processEvents();
        if (runs == before) {
            std::fprintf(stderr, "the keep-alive timer did not run at its time\n");
            return 1;
        }
    }
    longestGap = std::max(longestGap, plat::Date::now().unixSeconds() - lastRun);

    // The same timer on a running clock, for what the simulation leaves out: the wait of the
    // real timer and the event loop. Each sample starts half a second before a run.
    Stats real;
    {
        plat::KeepAliveTimer live;
        double minute = 0;
        bool ran = false;
        live.install(kTimeout, [&] {
            real.add(plat::Date::now().unixSeconds() - minute);
            ran = true;
        });
        plat::Clock::reset(); // running again, on the system clock
        for (int i = 0; i < kRealSamples; ++i) {
            minute = day + 60.0 * (100 + i);
            plat::Clock::set(plat::Date::fromUnixSeconds(minute + 0.5));
            ran = false;
            live.start();
            QDeadlineTimer deadline(5000);
            while (!ran && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            live.stop();
            if (!ran) {
                std::fprintf(stderr, "the keep-alive timer did not run on a running clock\n");
                return 1;
            }
        }
    }

    std::printf("keep-alive lateness over %.0f h of device clock (timeout %.0f s, timer rounding "
                "%.0f ms)\n",
                hours, kTimeout, kTimerRounding * 1000);
    std::printf("  runs %d, longest gap between runs %.3f s\n", runs, longestGap);
    std::printf("  records scheduled %zu, sent %d, left unsent %zu\n", scheduled,
                whole.count + odd.count, pending.size());
    std::printf("  whole-minute sends %d: worst lateness %.3f s, mean %.3f s\n", whole.count,
                whole.worst, whole.mean());
    std::printf("  worst / goal %.2f (goal <= %.0f s): %s\n", whole.worst / kGoal, kGoal,
                whole.worst <= kGoal && pending.empty() ? "met" : "NOT MET");
    std::printf("  odd-second sends %d: worst %.3f s after the send time (mean %.3f), "
                "%.3f s after its minute\n",
                odd.count, odd.worst, odd.mean(), oddAfterMinute.worst);
    std::printf("  on a running clock, %d sends: worst lateness %.6f s, mean %.6f s; worst / goal "
                "%.2f: %s\n",
                real.count, real.worst, real.mean(), real.worst / kGoal,
                real.worst <= kGoal ? "met" : "NOT MET");
    return whole.worst <= kGoal && real.worst <= kGoal && pending.empty() ? 0 : 1;
}
