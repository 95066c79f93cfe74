// The sender's pass killed at random moments: the process may end between any two of its writes
// and its sends.
#include "FaultsSupport.h"

#include "messages/SenderPass.h"
#include "platform/foundation/Log.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace faults_test;

namespace {

class SenderCrashTest : public FaultsTest {};

// Each round starts from the same lists, kills a pass at a random moment, then lets the next
// pass run whole: no message has gone out twice, and every record stands in one of the files.
TEST_F(SenderCrashTest, APassKilledAnywhereNeverSendsAMessageTwiceNorLosesARecord) {
    constexpr int kRounds = 100;
    constexpr int kDue = 20;
    plat::Array all;
    for (int i = 0; i < kDue; ++i)
        all.push_back(recordDue(60 + i, "n" + QString::number(i), "text " + QString::number(i)));
    all.push_back(recordDue(-3600, "later", "not yet"));

    // How long a whole pass takes here, so that the kills fall all over it.
    auto reset = [&] {
        writeList(pending(), all);
        writeList(history(), {});
        QFile::remove(plat::MessageCenter::outboxPath());
    };
    reset();
    plat::setLogEchoesToStandardError(false);
    const auto start = std::chrono::steady_clock::now();
    messages::SenderPass::run(pending(), history());
    const auto passMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> micros(0, passMicros + passMicros / 4);
    int cutShort = 0, inBothFiles = 0, neverSent = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        reset();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            messages::SenderPass::run(pending(), history());
            ::_exit(0);
        }
        ::usleep(useconds_t(micros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int sentByKilled = int(plat::MessageCenter::readOutbox().size());
        cutShort += sentByKilled < kDue;

        // What the killed pass left: records it sent may still stand in the pending list, and the
        // history may even be cut in the middle of an append; the journal tells the next pass.
        const std::optional<plat::Array> left = readList(pending());
        ASSERT_TRUE(left) << "the pending list was left torn";
        for (const auto& e : plat::MessageCenter::readOutbox())
            for (const plat::Value& r : *left)
                inBothFiles += messages::recordString(r, messages::kNumber) == e.address;

        messages::SenderPass::run(pending(), history());

        for (const auto& [number, times] : sendsPerNumber())
            ASSERT_EQ(times, 1) << number.toStdString() << " was sent twice";
        const std::optional<plat::Array> pendingAfter = readList(pending());
        const std::optional<plat::Array> historyAfter = readList(history());
        ASSERT_TRUE(pendingAfter && historyAfter);
        EXPECT_EQ(*pendingAfter, plat::Array{all.back()});
        for (int i = 0; i < kDue; ++i)
            ASSERT_EQ(std::count(historyAfter->begin(), historyAfter->end(), all[std::size_t(i)]),
                      1)
                << "record " << i << " is lost, or stands twice in the history";
        neverSent += kDue - int(sendsPerNumber().size());
    }
    plat::setLogEchoesToStandardError(true);
    // Figures of the run: passes cut short, and records the killed pass had sent but left in the
    // pending list for the next pass to settle. Records moved but never sent: none.
    RecordProperty("passesCutShort", cutShort);
    RecordProperty("sentButStillPending", inBothFiles);
    EXPECT_GE(cutShort, kRounds / 5) << "too few kills fell inside a pass to show anything";
    EXPECT_EQ(neverSent, 0) << neverSent << " of " << kRounds * kDue
                            << " due messages were never sent";
}

} // namespace
