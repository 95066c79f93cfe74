// How late a due message reaches the message centre in the background: the real keep-alive
// timer (plat::KeepAliveTimer) runs the real sender pass (messages::SenderPass::run, as the
// delegate's handler does) over real list files in a fresh container seeded with 1,000 pending
// records and a sent history of 10,000, for HOURS of the device clock. The clock runs (it is
// the system clock's pace): before each run the benchmark sets it to a moment shortly before
// the time the timer waits for, so that a day's runs take minutes, and the timer then waits and
// fires as in the program; the pass loads, appends, rewrites and sends with the real files and
// the outbox back end, and announces each send through the application as the program does.
//
// A message's lateness is the device clock when the pass handed it to the message centre (a
// transport around the outbox notes that moment) minus the minute it was due: the timer's wait
// and the pass's own work up to that send, with everything before it in the same pass.
//
// Send times set through the picker are whole minutes: those are held to the goal of 2 s. A
// few records at odd seconds (a list written by another program) are reported apart: they go
// out at the first run after them, up to a minute and a second late.
//
//     bench_keepalive_lateness [HOURS]    (default 3)

#include "bench/support/ListSeed.h"
#include "bench/support/PassSetting.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "messages/SenderPass.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/telephony/OutboxTransport.h"
#include "platform/ui/KeepAliveTimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kTimeout = 600.0; // the application's keep-alive timeout
constexpr double kLead = 0.1;      // how long before each run the clock is set
constexpr double kGoal = 2.0;
constexpr int kPending = 1000;
constexpr int kHistory = 10000;

// The outbox, as in the program, noting when each message came: the device clock, which runs.
class TimedOutbox : public plat::OutboxTransport {
public:
    explicit TimedOutbox(std::map<QString, double>& arrivals) : m_arrivals(arrivals) {}
    plat::SendResult send(const QString& id, const QString& address, const QString& text,
                          const std::function<void(const QString&)>& handedOver) override {
        m_arrivals[text] = plat::Date::now().unixSeconds();
        return OutboxTransport::send(id, address, text, handedOver);
    }

private:
    std::map<QString, double>& m_arrivals;
};

struct Stats {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double worst() const {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
    double quantile(double q) const {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
    }
};

plat::Value record(double sendTime, const QString& number, const QString& text) {
    return messages::makeRecord(plat::Date::fromUnixSeconds(sendTime), number, QString(), text);
}

// The text a record carries: which record it is, and when it is due.
QString textFor(double sendTime, int copy) {
    return QStringLiteral("Due at %1 (%2), a text of an ordinary length.")
        .arg(qint64(std::llround(sendTime * 1000)))
        .arg(copy);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const double hours = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 3.0;
    const bench_support::PassSetting container;
    if (!container.isValid())
        return 1;
    const QString pendingPath =
        messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    const QString historyPath =
        messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);

    // Background entered at an odd moment: 2027-03-28T00:00:17.25Z.
    const double day = 1806192000.0; // 2027-03-28T00:00:00Z
    const double start = day + 17.25;
    const double end = start + hours * 3600.0;
    const double lastMinute = std::floor((end - 120.0) / 60.0) * 60.0;

    // Due in the window: about a third of the whole minutes, a few of them twice, by a fixed
    // sequence; a few at odd seconds. The rest of the 1,000 lie after the window.
    struct Expected {
        double sendTime;
        bool wholeMinute;
    };
    std::map<QString, Expected> expected;
    plat::Array pending;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (double minute = std::ceil(start / 60.0) * 60.0; minute <= lastMinute; minute += 60.0) {
        const std::uint32_t pick = next() % 6;
        const int copies = pick < 2 ? 1 : pick == 2 ? 2 : 0;
        for (int i = 0; i < copies; ++i) {
            const QString text = textFor(minute, i);
            expected[text] = {minute, true};
            pending.push_back(record(minute, QStringLiteral("+15550100"), text));
        }
    }
    for (double offset : {0.5, 1.0, 1.0005, 1.5, 30.0, 59.0, 59.999}) {
        const double t = start + 1800.0 + 60.0 * std::floor(offset) + offset;
        if (t < end - 120.0) {
            const QString text = textFor(t, 0);
            expected[text] = {t, false};
            pending.push_back(record(t, QStringLiteral("+15550101"), text));
        }
    }
    const std::size_t due = pending.size();
    for (int i = 0; pending.size() < std::size_t(kPending); ++i)
        pending.push_back(bench_support::seedRecord(end + 3600.0 + 60.0 * i, i));
    plat::Array history;
    for (int i = 0; i < kHistory; ++i)
        history.push_back(bench_support::seedRecord(day - 86400.0 * 30 + 60.0 * i, kPending + i));
    if (!messages::ListFiles::rewrite(pendingPath, pending) ||
        !messages::ListFiles::rewrite(historyPath, history)) {
        std::fprintf(stderr, "cannot write the list files in %s\n", qPrintable(container.path()));
        return 1;
    }

    std::map<QString, double> arrivals;
    plat::MessageCenter::sharedMessageCenter().setTransport(
        std::make_unique<TimedOutbox>(arrivals));

    plat::Clock::reset();
    plat::Clock::set(plat::Date::fromUnixSeconds(start)); // running from there
    int runs = 0;
    Stats passSeconds;
    plat::KeepAliveTimer timer;
    timer.install(kTimeout, [&] {
        const double began = plat::Date::now().unixSeconds();
        messages::SenderPass::run(pendingPath, historyPath);
        passSeconds.add(plat::Date::now().unixSeconds() - began);
        ++runs;
    });
    timer.start();

    while (plat::Date::now().unixSeconds() < end) {
        const plat::Date when = timer.next();
        if (!when.isValid()) {
            std::fprintf(stderr, "the keep-alive timer has no next run\n");
            return 1;
        }
        plat::Clock::set(when.addingTimeInterval(-kLead));
        timer.clockChanged();
        const int before = runs;
        const QDeadlineTimer deadline(30000);
        while (runs == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (runs == before) {
            std::fprintf(stderr, "the keep-alive timer did not run at its time\n");
            return 1;
        }
    }
    timer.stop();
    plat::MessageCenter::sharedMessageCenter().setTransport(nullptr);

    Stats whole, odd, oddAfterMinute;
    int missing = 0;
    for (const auto& [text, e] : expected) {
        const auto arrived = arrivals.find(text);
        if (arrived == arrivals.end()) {
            ++missing;
            continue;
        }
        if (e.wholeMinute) {
            whole.add(arrived->second - e.sendTime);
        } else {
            odd.add(arrived->second - e.sendTime);
            oddAfterMinute.add(arrived->second - std::floor(e.sendTime / 60.0) * 60.0);
        }
    }
    const std::size_t outbox = plat::MessageCenter::readOutbox().size();
    const bool met = whole.worst() <= kGoal && missing == 0 && outbox == due;

    std::printf("keep-alive lateness over %.1f h of device clock, real passes over %d pending "
                "and %d sent records (timeout %.0f s)\n",
                hours, kPending, kHistory, kTimeout);
    std::printf("  runs %d; a pass took %.3f s at the median, %.3f s at the worst\n", runs,
                passSeconds.quantile(0.5), passSeconds.worst());
    std::printf("  records due in the window %zu, reached the message centre %zu, in the outbox "
                "%zu, missing %d\n",
                due, arrivals.size(), outbox, missing);
    std::printf("  whole-minute sends %zu, at the message centre after their minute: median "
                "%.3f s, 95%% %.3f s, worst %.3f s\n",
                whole.values.size(), whole.quantile(0.5), whole.quantile(0.95), whole.worst());
    std::printf("  worst %.3f s after the minute, %.2f of the goal (goal <= %.0f s, every one "
                "sent once): %s\n",
                whole.worst(), whole.worst() / kGoal, kGoal, met ? "met" : "NOT MET");
    std::printf("  odd-second sends %zu: worst %.3f s after the send time, %.3f s after its "
                "minute\n",
                odd.values.size(), odd.worst(), oddAfterMinute.worst());
    return met ? 0 : 1;
}
