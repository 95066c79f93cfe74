// One sender pass (messages::SenderPass::run) over a pending list of 1,000 records of which 10
// are due, with a sent history of 10,000 records, in a fresh temporary container (TMPDIR chooses
// where it is made), the clock frozen, the application's pass host installed (notifications are
// presented as in the program). Before each pass the two files are put back as they were, the
// outbox emptied and the notifications let go, outside the timing.
//
// Beside the pass, the parts of its work that can be made alone, each through the same calls
// with the same data, so that the time can be placed and the parts add up:
//   sender_pass                  the whole pass.
//   sender_pass_loads            the two loads it starts with (ListFiles::loadWithBytes).
//   sender_pass_log_text         its log lines that name both lists, through the log as the pass
//                                writes them.
//   sender_pass_sends            its 10 sends through the message centre (the outbox, each line
//                                flushed to disk).
//   sender_pass_pending_rewrite  its one rewrite of the pending list, 990 records left.
// What the parts leave of the pass is the rest of its work: the journal of sends in flight, the
// history's appends in place, the notifications. The program prints each part's share.
//
//     bench_sender_pass [Google Benchmark options]   (--benchmark_repetitions=N: medians)

#include "bench/support/Collector.h"
#include "bench/support/ListSeed.h"
#include "bench/support/PassSetting.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "messages/SenderPass.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using bench_support::readWhole;
using bench_support::seedRecord;
using bench_support::writeWhole;

constexpr int kPending = 1000;
constexpr int kDue = 10;
constexpr int kHistory = 10000;

const plat::Date kNow = plat::Date::fromUnixSeconds(1806226260.0); // 2027-03-28T09:31:00Z

struct Files {
    QString pendingPath, historyPath;
    QByteArray pendingBytes, historyBytes;
    plat::Array due;          // the records the pass sends, in order
    plat::Array duePositions; // theirs in the pending list, as the pass logs them
    plat::Array left;         // the pending list after the pass
};
Files gFiles;

bool setUp() {
    gFiles.pendingPath = messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    gFiles.historyPath = messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
    const double now = kNow.unixSeconds();

    // The due records spread through the list, the rest from an hour ahead.
    plat::Array pending;
    for (int i = 0; i < kPending; ++i) {
        const bool due = i % (kPending / kDue) == kPending / kDue / 2;
        pending.push_back(due ? seedRecord(now - 60.0 - i, i)
                              : seedRecord(now + 3600.0 + 60.0 * i, i));
        (due ? gFiles.due : gFiles.left).push_back(pending.back());
        if (due)
            gFiles.duePositions.emplace_back(i);
    }
    plat::Array history;
    for (int i = 0; i < kHistory; ++i)
        history.push_back(seedRecord(now - 86400.0 * 30 + 60.0 * i, kPending + i));
    if (!messages::ListFiles::rewrite(gFiles.pendingPath, pending) ||
        !messages::ListFiles::rewrite(gFiles.historyPath, history))
        return false;
    gFiles.pendingBytes = readWhole(gFiles.pendingPath);
    gFiles.historyBytes = readWhole(gFiles.historyPath);
    return !gFiles.pendingBytes.isEmpty() && !gFiles.historyBytes.isEmpty();
}

// The two files as they were before any pass, no sends in the outbox, no notifications kept.
bool restore() {
    plat::Application::sharedApplication().clearPresentedNotifications();
    return writeWhole(gFiles.pendingPath, gFiles.pendingBytes) &&
           writeWhole(gFiles.historyPath, gFiles.historyBytes) &&
           (!QFile::exists(plat::MessageCenter::outboxPath()) ||
            QFile::remove(plat::MessageCenter::outboxPath()));
}

// Runs part with the files put back before each iteration, outside the timing.
template <typename Part> void restoredEachTime(benchmark::State& state, Part part) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!restore()) {
            state.SkipWithError("the list files could not be put back");
            return;
        }
        state.ResumeTiming();
        if (!part()) {
            state.SkipWithError("the part did not do its work");
            return;
        }
    }
}

void BM_SenderPass(benchmark::State& state) {
    int sent = 0;
    restoredEachTime(state, [&] {
        sent = messages::SenderPass::run(gFiles.pendingPath, gFiles.historyPath).sent;
        return true;
    });
    state.counters["sent"] = sent;
    if (sent != kDue)
        state.SkipWithError("the pass did not send every due record");
}

void BM_Loads(benchmark::State& state) {
    restoredEachTime(state, [] {
        const messages::LoadedList pending = messages::ListFiles::loadWithBytes(gFiles.pendingPath);
        const messages::LoadedList history = messages::ListFiles::loadWithBytes(gFiles.historyPath);
        return pending.list && history.list;
    });
}

void BM_LogText(benchmark::State& state) {
    std::optional<plat::Array> pending = messages::ListFiles::loadChangeable(gFiles.pendingPath);
    std::optional<plat::Array> history = messages::ListFiles::loadChangeable(gFiles.historyPath);
    if (!pending || !history) {
        state.SkipWithError("the lists did not load");
        return;
    }
    std::optional<plat::Array> after = *history;
    after->insert(after->end(), gFiles.due.begin(), gFiles.due.end());
    const std::optional<plat::Array> left = gFiles.left;
    for (auto _ : state) {
        plat::NSLog("savearray=%@", pending);
        plat::NSLog("comit tobe= %@, his = %@, oper = %@", left, after, gFiles.duePositions);
    }
}

void BM_Sends(benchmark::State& state) {
    restoredEachTime(state, [] {
        for (const plat::Value& r : gFiles.due) {
            const plat::SendResult result = plat::MessageCenter::sharedMessageCenter().send(
                plat::MessageCenter::newMessageId(), messages::recordString(r, messages::kNumber),
                messages::recordString(r, messages::kText));
            if (!result.accepted)
                return false;
        }
        return true;
    });
}

void BM_PendingRewrite(benchmark::State& state) {
    restoredEachTime(state,
                     [] { return messages::ListFiles::rewrite(gFiles.pendingPath, gFiles.left); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bench_support::PassSetting container;
    benchmark::Initialize(&argc, argv);
    if (!container.isValid())
        return 1;
    plat::Clock::freeze(kNow);
    if (!setUp()) {
        std::fprintf(stderr, "cannot write the list files in %s\n", qPrintable(container.path()));
        return 1;
    }
    std::printf("pending %d records (%d due, %lld bytes), history %d records (%lld bytes), in %s\n",
                kPending, kDue, static_cast<long long>(gFiles.pendingBytes.size()), kHistory,
                static_cast<long long>(gFiles.historyBytes.size()), qPrintable(container.path()));

    const struct {
        const char* name;
        void (*run)(benchmark::State&);
    } parts[] = {{"sender_pass", BM_SenderPass},
                 {"sender_pass_loads", BM_Loads},
                 {"sender_pass_log_text", BM_LogText},
                 {"sender_pass_sends", BM_Sends},
                 {"sender_pass_pending_rewrite", BM_PendingRewrite}};
    for (const auto& part : parts)
        benchmark::RegisterBenchmark(part.name, part.run)
            ->UseRealTime()
            ->MinTime(3.0)
            ->Unit(benchmark::kMillisecond);
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    // Where the pass's time goes: each part's share, and what they leave.
    const bench::Collector::Times* pass = collector.find("sender_pass");
    int status = 0;
    if (pass) {
        std::printf("\nthe pass, %.2f ms wall (%.2f ms CPU)%s, of which\n", pass->wallUs / 1e3,
                    pass->cpuUs / 1e3, pass->median ? ", medians of the repetitions" : "");
        double parted = 0, partedCpu = 0;
        for (const auto& part : parts) {
            const bench::Collector::Times* t = collector.find(part.name);
            if (!t || t == pass)
                continue;
            parted += t->wallUs;
            partedCpu += t->cpuUs;
            std::printf("  %-28s %9.2f ms wall %5.1f%%  %9.2f ms CPU %5.1f%%\n", part.name,
                        t->wallUs / 1e3, 100.0 * t->wallUs / pass->wallUs, t->cpuUs / 1e3,
                        100.0 * t->cpuUs / pass->cpuUs);
        }
        std::printf("  %-28s %9.2f ms wall %5.1f%%  %9.2f ms CPU %5.1f%%  (the journal, the "
                    "history's appends, the notifications)\n",
                    "the rest", (pass->wallUs - parted) / 1e3,
                    100.0 * (pass->wallUs - parted) / pass->wallUs, (pass->cpuUs - partedCpu) / 1e3,
                    100.0 * (pass->cpuUs - partedCpu) / pass->cpuUs);
        // Parts measured alone may run a little faster or slower than inside the pass; more
        // than the whole by a tenth would say a part does work the pass does not.
        const bool addsUp = parted <= pass->wallUs * 1.1;
        std::printf("  the parts add up to %.1f%% of the pass (goal: no more than the whole, "
                    "<= 110%%): %s\n",
                    100.0 * parted / pass->wallUs, addsUp ? "met" : "NOT MET");
        status = addsUp ? 0 : 1;
    }

    plat::Clock::reset();
    benchmark::Shutdown();
    return status;
}
