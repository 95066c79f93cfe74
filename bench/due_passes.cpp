// Sender passes (messages::SenderPass::run) with 10, 100 and 1,000 due among 10,000 pending
// records, with a sent history of 10,000, in a fresh temporary container on the disk (TMPDIR
// chooses where), the clock frozen, every send through the outbox as in the program. For each,
// when the last message went out after the pass began (the moment the outbox took it), and the
// whole pass; beside them one load and one rewrite of both files, the least any pass does.
// Before each pass the files are put back as they were and the outbox emptied, untimed.
//
//     bench_due_passes [Google Benchmark options]
//
// Goals: 100 due, last send within 2 s of the pass's start; 1,000 due within 5 s.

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
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using bench_support::readWhole;
using bench_support::seedRecord;
using bench_support::writeWhole;

using Clock = std::chrono::steady_clock;

constexpr int kPending = 10000;
constexpr int kHistory = 10000;

const plat::Date kNow = plat::Date::fromUnixSeconds(1806226260.0); // 2027-03-28T09:31:00Z

// The outbox, noting when it last took a message.
class TimedOutbox : public plat::OutboxTransport {
public:
    plat::SendResult send(const QString& id, const QString& address, const QString& text,
                          const std::function<void(const QString&)>& handedOver) override {
        plat::SendResult result = OutboxTransport::send(id, address, text, handedOver);
        if (result.accepted) {
            lastAccepted = Clock::now();
            ++accepted;
        }
        return result;
    }
    static inline Clock::time_point lastAccepted;
    static inline int accepted = 0;
};

struct Seed {
    QString pendingPath, historyPath;
    QByteArray pendingBytes, historyBytes;
};

// Pending records with `due` of them due, spread through the list; the others are due over the
// years to come, the history over the years gone.
Seed seed(int due) {
    Seed s;
    s.pendingPath = messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    s.historyPath = messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
    const double now = kNow.unixSeconds();
    plat::Array pending, history;
    const int every = kPending / due;
    for (int i = 0; i < kPending; ++i)
        pending.push_back(i % every == every / 2 ? seedRecord(now - 60.0 - i, i)
                                                 : seedRecord(now + 3600.0 + 3607.0 * i, i));
    for (int i = 0; i < kHistory; ++i)
        history.push_back(seedRecord(now - 86400.0 * 3650 + 9001.0 * i, kPending + i));
    messages::ListFiles::rewrite(s.pendingPath, pending);
    messages::ListFiles::rewrite(s.historyPath, history);
    s.pendingBytes = readWhole(s.pendingPath);
    s.historyBytes = readWhole(s.historyPath);
    return s;
}

bool restore(const Seed& s) {
    plat::Application::sharedApplication().clearPresentedNotifications();
    return writeWhole(s.pendingPath, s.pendingBytes) && writeWhole(s.historyPath, s.historyBytes) &&
           (!QFile::exists(plat::MessageCenter::outboxPath()) ||
            QFile::remove(plat::MessageCenter::outboxPath()));
}

void BM_DuePass(benchmark::State& state) {
    const int due = int(state.range(0));
    const Seed s = seed(due);
    double lastSendSeconds = 0, passSeconds = 0;
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!restore(s)) {
            state.SkipWithError("the list files could not be put back");
            return;
        }
        TimedOutbox::accepted = 0;
        state.ResumeTiming();
        const auto start = Clock::now();
        const messages::PassResult result = messages::SenderPass::run(s.pendingPath, s.historyPath);
        const auto end = Clock::now();
        if (result.sent != due || TimedOutbox::accepted != due) {
            state.SkipWithError("the pass did not send every due record");
            return;
        }
        lastSendSeconds += std::chrono::duration<double>(TimedOutbox::lastAccepted - start).count();
        passSeconds += std::chrono::duration<double>(end - start).count();
        ++passes;
    }
    state.counters["due"] = due;
    state.counters["last_send_s"] = lastSendSeconds / passes;
    state.counters["pass_s"] = passSeconds / passes;
    const double goal = due >= 1000 ? 5.0 : due >= 100 ? 2.0 : 0.0;
    if (goal > 0)
        state.counters["last_send_of_goal"] = lastSendSeconds / passes / goal;
}

// One load and one rewrite of each file, which any pass makes at least.
void BM_LoadAndRewriteBoth(benchmark::State& state) {
    const Seed s = seed(10);
    for (auto _ : state) {
        state.PauseTiming();
        restore(s);
        state.ResumeTiming();
        std::optional<plat::Array> pending = messages::ListFiles::loadChangeable(s.pendingPath);
        std::optional<plat::Array> history = messages::ListFiles::loadChangeable(s.historyPath);
        if (!pending || !history || !messages::ListFiles::rewrite(s.pendingPath, *pending) ||
            !messages::ListFiles::rewrite(s.historyPath, *history)) {
            state.SkipWithError("the lists could not be loaded and written");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bench_support::PassSetting container;
    benchmark::Initialize(&argc, argv);
    if (!container.isValid())
        return 1;
    plat::Clock::freeze(kNow);
    plat::MessageCenter::sharedMessageCenter().setTransport(std::make_unique<TimedOutbox>());
    std::printf("pending %d records, history %d records, in %s\n", kPending, kHistory,
                qPrintable(container.path()));

    benchmark::RegisterBenchmark("due_pass", BM_DuePass)
        ->Arg(10)
        ->Arg(100)
        ->Arg(1000)
        ->UseRealTime()
        ->MinTime(3.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load_and_rewrite_both", BM_LoadAndRewriteBoth)
        ->UseRealTime()
        ->MinTime(3.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();

    plat::MessageCenter::sharedMessageCenter().setTransport(nullptr);
    plat::Clock::reset();
    benchmark::Shutdown();
    return 0;
}
