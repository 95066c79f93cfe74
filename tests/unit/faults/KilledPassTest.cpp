// Passes over 200 due messages killed with SIGKILL at moments spread over the whole pass, each
// followed by a pass that finds what the killed one left: every message goes out once and stands
// once in the sent history, whatever the moment.
#include "FaultsSupport.h"

#include "messages/SendJournal.h"
#include "messages/SenderPass.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace faults_test;

namespace {

constexpr int kRounds = 1002; // at least a thousand, in whole shares of the workers
constexpr int kWorkers = 6;
constexpr int kDue = 200;
constexpr int kWaiting = 20;
constexpr int kOlderSent = 50;

// What one killed pass and its recovery came to; every count but the first must be 0.
struct Figures {
    int sentByKilled = 0; // messages the killed pass got out (how far into the pass it died)
    int sentTwice = 0;    // messages in the outbox more than once
    int neverSent = 0;    // due messages not in the outbox
    int historyLost = 0;  // due records not in the history, or older ones gone
    int historyTwice = 0; // due records in the history more than once
    int tornLines = 0;    // outbox lines that are no whole JSON object of a send
    int pendingWrong = 0; // the pending list is not the records that wait
    int journalLeft = 0;  // the journal still holds a pass
};

struct Lists {
    plat::Array pending, history, due, waiting;
};

Lists makeLists() {
    Lists l;
    for (int i = 0; i < kOlderSent; ++i)
        l.history.push_back(recordDue(86400 + i, "old" + QString::number(i), "sent before"));
    for (int i = 0; i < kDue + kWaiting; ++i) {
        // The waiting ones among the due, so that positions matter.
        const bool due = i % 11 != 5;
        const QString number = (due ? "d" : "w") + QString::number(i);
        const plat::Value r =
            recordDue(due ? 60.0 + i : -3600.0 - i, number, "message " + number + " & <some> text");
        l.pending.push_back(r);
        (due ? l.due : l.waiting).push_back(r);
    }
    return l;
}

int count(const plat::Array& list, const plat::Value& record) {
    return int(std::count(list.begin(), list.end(), record));
}

QString pendingPath() {
    return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
}
QString historyPath() {
    return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
}

void reset(const QString& container, const Lists& lists, bool withHistory) {
    QDir(container).removeRecursively();
    QDir().mkpath(container);
    plat::Container::setPath(container);
    messages::ListFiles::rewrite(pendingPath(), lists.pending);
    if (withHistory)
        messages::ListFiles::rewrite(historyPath(), lists.history);
}

Figures check(const Lists& lists, bool withHistory) {
    Figures f;
    std::map<QString, int> sends;
    QFile outbox(plat::MessageCenter::outboxPath());
    if (outbox.open(QIODevice::ReadOnly))
        while (!outbox.atEnd()) {
            const QByteArray line = outbox.readLine();
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!line.endsWith('\n') || o.isEmpty() || !o["address"].isString() ||
                !o["id"].isString())
                ++f.tornLines;
            else
                ++sends[o["address"].toString()];
        }
    for (const plat::Value& r : lists.due) {
        const int n = sends[messages::recordString(r, messages::kNumber)];
        f.neverSent += n == 0;
        f.sentTwice += n > 1;
    }
    const std::optional<plat::Array> history = plat::PropertyList::readArrayFile(historyPath());
    const std::optional<plat::Array> pending = plat::PropertyList::readArrayFile(pendingPath());
    if (!history) {
        f.historyLost = kDue;
    } else {
        for (const plat::Value& r : lists.due) {
            f.historyLost += count(*history, r) == 0;
            f.historyTwice += count(*history, r) > 1;
        }
        if (withHistory &&
            !std::equal(lists.history.begin(), lists.history.end(), history->begin(),
                        history->begin() + std::min(history->size(), lists.history.size())))
            f.historyLost += kOlderSent;
    }
    f.pendingWrong = !pending || *pending != lists.waiting;
    f.journalLeft =
        messages::SendJournal::read().has_value() && !messages::SendJournal::read()->sends.empty();
    return f;
}

// How long a whole pass takes in a child of this worker now, under the load of this moment.
long long timeAPass(const QString& container, const Lists& lists) {
    reset(container, lists, true);
    return microsOfAPassInChild(pendingPath(), historyPath());
}

// A worker times a whole pass again after this many rounds: the load of a shared machine changes
// within seconds, and kills timed from an old figure fall all before the sends or all after them.
constexpr int kRoundsPerTiming = 8;

// One worker: its rounds one after the other, each killing a pass in a child of its own and
// recovering in itself. Writes each round's figures as a line.
void work(int worker, int rounds, const QString& root, int out) {
    const Lists lists = makeLists();
    std::mt19937 random(std::random_device{}() + unsigned(worker));
    const QString container = root + "/w" + QString::number(worker);
    long long passMicros = 0;
    for (int round = 0; round < rounds; ++round) {
        if (round % kRoundsPerTiming == 0)
            passMicros = timeAPass(container, lists);
        const bool withHistory = round % 2 == 0;
        reset(container, lists, withHistory);
        const pid_t child = startPassInChild(pendingPath(), historyPath());
        ::usleep(useconds_t(
            std::uniform_int_distribution<long long>(0, passMicros + passMicros / 2)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int sentByKilled = int(plat::MessageCenter::readOutbox().size());

        messages::SenderPass::run(pendingPath(), historyPath());
        Figures f = check(lists, withHistory);
        f.sentByKilled = sentByKilled;
        const QByteArray line =
            QByteArray::number(f.sentByKilled) + ' ' + QByteArray::number(f.sentTwice) + ' ' +
            QByteArray::number(f.neverSent) + ' ' + QByteArray::number(f.historyLost) + ' ' +
            QByteArray::number(f.historyTwice) + ' ' + QByteArray::number(f.tornLines) + ' ' +
            QByteArray::number(f.pendingWrong) + ' ' + QByteArray::number(f.journalLeft) + '\n';
        (void)!::write(out, line.constData(), std::size_t(line.size()));
    }
}

class KilledPassTest : public FaultsTest {};

TEST_F(KilledPassTest, AThousandPassesKilledAnywhereSendEveryMessageOnceAndRecordItOnce) {
    plat::setLogEchoesToStandardError(false);
    // A file system in memory, so that a thousand rounds of flushed writes take seconds: the
    // system's shared-memory one where it can be written, else one mounted here, else the disk.
    const bool shared = QFileInfo(QStringLiteral("/dev/shm")).isDir() &&
                        QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir root(shared ? QStringLiteral("/dev/shm/velloro-kill-XXXXXX") : QString());
    ASSERT_TRUE(root.isValid());
    std::unique_ptr<Mount> memory;
    if (!shared && whyMountsAreUnavailable().isEmpty()) {
        QString error;
        memory = Mount::tmpfs(root.path(), 256ll << 20, &error);
    }
    const Lists lists = makeLists();

    // A whole pass sends every due message, so that a killed one has something to cut short.
    const QString calibration = root.path() + "/calibration";
    reset(calibration, lists, true);
    const auto start = std::chrono::steady_clock::now();
    messages::SenderPass::run(pendingPath(), historyPath());
    const long long passMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
    ASSERT_EQ(check(lists, true).neverSent, 0);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    std::vector<pid_t> workers;
    for (int w = 0; w < kWorkers; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            work(w, kRounds / kWorkers, root.path(), fds[1]);
            ::_exit(0);
        }
        workers.push_back(pid);
    }
    ::close(fds[1]);
    QByteArray report;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, n);
    ::close(fds[0]);
    for (pid_t pid : workers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a worker failed";
    }
    plat::Container::setPath(containerPath());
    plat::setLogEchoesToStandardError(true);

    Figures total;
    int rounds = 0, cutMidway = 0, beforeAnySend = 0;
    for (const QByteArray& line : report.split('\n')) {
        const QList<QByteArray> v = line.split(' ');
        if (v.size() != 8)
            continue;
        ++rounds;
        const int sent = v[0].toInt();
        cutMidway += sent > 0 && sent < kDue;
        beforeAnySend += sent == 0;
        total.sentTwice += v[1].toInt();
        total.neverSent += v[2].toInt();
        total.historyLost += v[3].toInt();
        total.historyTwice += v[4].toInt();
        total.tornLines += v[5].toInt();
        total.pendingWrong += v[6].toInt();
        total.journalLeft += v[7].toInt();
    }
    ASSERT_EQ(rounds, kRounds / kWorkers * kWorkers) << "rounds were lost";
    RecordProperty("passMicroseconds", int(passMicros));
    RecordProperty("cutMidway", cutMidway);
    RecordProperty("killedBeforeAnySend", beforeAnySend);
    RecordProperty("killedAfterTheLastSend", rounds - cutMidway - beforeAnySend);
    EXPECT_EQ(total.sentTwice, 0) << "messages sent twice over " << rounds << " killed passes";
    EXPECT_EQ(total.neverSent, 0) << "due messages never sent over " << rounds << " passes";
    EXPECT_EQ(total.historyLost, 0) << "records lost from the history";
    EXPECT_EQ(total.historyTwice, 0) << "records standing twice in the history";
    EXPECT_EQ(total.tornLines, 0) << "torn lines in the outbox";
    EXPECT_EQ(total.pendingWrong, 0) << "rounds whose pending list was not what waits";
    EXPECT_EQ(total.journalLeft, 0) << "rounds whose journal still held a pass";
    // The kills fell all over the pass: a good share of them between its first send and its last.
    EXPECT_GE(cutMidway, rounds / 4) << "the kills did not spread over the pass";
}

} // namespace
