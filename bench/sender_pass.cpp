// One sender pass (messages::SenderPass::run) over a pending list of 1,000 records of which 10
// are due, with a sent history of 10,000 records, in a fresh temporary container (TMPDIR chooses
// where it is made), the clock frozen. Before each pass the two files are put back as they were
// and the outbox emptied, outside the timing.
//
// Beside the pass, its parts, so that the time can be placed:
//   sender_pass            the whole pass: loads, a history and a pending rewrite per record sent
//                          and a last pending rewrite, sends, notifications, log lines.
//   sender_pass_file_work  the same loads and rewrites alone, through ListFiles.
//   sender_pass_log_text   the text of the pass's log lines that name both lists.
//
//     bench_sender_pass [Google Benchmark options]

#include "app/ApplicationPassHost.h"
#include "bench/support/ListSeed.h"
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
};
Files gFiles;

bool setUp() {
    gFiles.pendingPath = messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    gFiles.historyPath = messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
    const double now = kNow.unixSeconds();

    // The due records spread through the list, the rest from an hour ahead.
    plat::Array pending;
    for (int i = 0; i < kPending; ++i)
        pending.push_back(i % (kPending / kDue) == kPending / kDue / 2
                              ? seedRecord(now - 60.0 - i, i)
                              : seedRecord(now + 3600.0 + 60.0 * i, i));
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

void BM_SenderPass(benchmark::State& state) {
    int sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!restore()) {
            state.SkipWithError("the list files could not be put back");
            return;
        }
        state.ResumeTiming();
        const messages::PassResult result =
            messages::SenderPass::run(gFiles.pendingPath, gFiles.historyPath);
        sent = result.sent;
    }
    state.counters["sent"] = sent;
    if (sent != kDue)
        state.SkipWithError("the pass did not send every due record");
}

// The loads and rewrites the pass makes, in the same order, with nothing else.
void BM_SenderPassFileWork(benchmark::State& state) {
    using messages::ListFiles;
    for (auto _ : state) {
        state.PauseTiming();
        if (!restore()) {
            state.SkipWithError("the list files could not be put back");
            return;
        }
        state.ResumeTiming();
        std::optional<plat::Array> pending = ListFiles::loadChangeable(gFiles.pendingPath);
        std::optional<plat::Array> history = ListFiles::loadChangeable(gFiles.historyPath);
        if (!pending || !history) {
            state.SkipWithError("the lists did not load");
            return;
        }
        plat::Array left = *pending;
        for (std::size_t i = 0; i < pending->size(); ++i) {
            if (!messages::isDue((*pending)[i], kNow))
                continue;
            history->push_back((*pending)[i]);
            ListFiles::rewrite(gFiles.historyPath, *history);
            left.erase(left.begin() + std::ptrdiff_t(i - (pending->size() - left.size())));
            ListFiles::rewrite(gFiles.pendingPath, left);
        }
        ListFiles::rewrite(gFiles.pendingPath, left);
    }
}

// The describing of both lists for the log lines, as the pass writes them.
void BM_SenderPassLogText(benchmark::State& state) {
    std::optional<plat::Array> pending = messages::ListFiles::loadChangeable(gFiles.pendingPath);
    std::optional<plat::Array> history = messages::ListFiles::loadChangeable(gFiles.historyPath);
    if (!pending || !history) {
        state.SkipWithError("the lists did not load");
        return;
    }
    for (auto _ : state) {
        QString first = plat::format("savearray=%@", plat::Value(*pending));
        QString last = plat::format("comit tobe= %@, his = %@, oper = %@", plat::Value(*pending),
                                    plat::Value(*history), plat::Array{});
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(last.data());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velloro-sms"));
    // The lines are still made and kept; only their echo, thousands of records long, is left out.
    plat::setLogEchoesToStandardError(false);
    installApplicationPassHost(); // each send presents its notification, as in the program
    benchmark::Initialize(&argc, argv);

    QTemporaryDir container;
    if (!container.isValid()) {
        std::fprintf(stderr, "cannot make a temporary container\n");
        return 1;
    }
    plat::Container::setPath(container.path());
    plat::Clock::freeze(kNow);
    if (!setUp()) {
        std::fprintf(stderr, "cannot write the list files in %s\n", qPrintable(container.path()));
        return 1;
    }
    std::printf("pending %d records (%d due, %lld bytes), history %d records (%lld bytes), in %s\n",
                kPending, kDue, static_cast<long long>(gFiles.pendingBytes.size()), kHistory,
                static_cast<long long>(gFiles.historyBytes.size()), qPrintable(container.path()));

    benchmark::RegisterBenchmark("sender_pass", BM_SenderPass)
        ->UseRealTime()
        ->MinTime(5.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sender_pass_file_work", BM_SenderPassFileWork)
        ->UseRealTime()
        ->MinTime(5.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sender_pass_log_text", BM_SenderPassLogText)
        ->UseRealTime()
        ->MinTime(5.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();

    plat::Clock::reset();
    plat::Container::setPath(QString());
    benchmark::Shutdown();
    return 0;
}
