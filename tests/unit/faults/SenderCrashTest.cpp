// The sender's pass killed at random moments: the process may end between any two of its writes
// and its sends.
#include "FaultsSupport.h"

#include "messages/SenderPass.h"
#include "platform/foundation/Log.h"

#include <QFile>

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
    constexpr int kMaxRounds = 3 * kRounds;
    constexpr int kRoundsPerTiming = 10;
    constexpr int kDue = 20;
    plat::Array all;
    for (int i = 0; i < kDue; ++i)
        all.push_back(recordDue(60 + i, "n" + QString::number(i), "text " + QString::number(i)));
    all.push_back(recordDue(-3600, "later", "not yet"));

    auto reset = [&] {
        writeList(pending(), all);
        writeList(history(), {});
        QFile::remove(plat::MessageCenter::outboxPath());
    };
    plat::setLogEchoesToStandardError(false);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int cutShort = 0, inBothFiles = 0, neverSent = 0, rounds = 0;
    long long passMicros = 0;
    // Kills are timed from the pass's own start against how long a pass takes now, timed again
    // every few rounds: the load of a shared machine changes within seconds. Rounds go on, up to a
    // bound, until enough kills fell inside a pass to show anything.
    for (int round = 0; round < kRounds || (cutShort < kRounds / 5 && round < kMaxRounds);
         ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ++rounds;
        if (round % kRoundsPerTiming == 0) {
            reset();
            passMicros = microsOfAPassInChild(pending(), history());
        }
        reset();
        std::fflush(nullptr);
        const pid_t child = startPassInChild(pending(), history());
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(
            std::uniform_int_distribution<long long>(0, passMicros + passMicros / 4)(random)));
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
    RecordProperty("rounds", rounds);
    RecordProperty("passesCutShort", cutShort);
    RecordProperty("sentButStillPending", inBothFiles);
    EXPECT_GE(cutShort, kRounds / 5) << "too few kills fell inside a pass to show anything";
    EXPECT_EQ(neverSent, 0) << neverSent << " of " << rounds * kDue
                            << " due messages were never sent";
}

} // namespace
