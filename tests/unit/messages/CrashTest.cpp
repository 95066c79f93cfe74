#include "MessagesTestSupport.h"

#include <QDir>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace messages;
using namespace messages_test;

namespace {

plat::Array listOf(int records, const QString& tag) {
    plat::Array list;
    for (int i = 0; i < records; ++i)
        list.push_back(recordDue(i, QString::number(i),
                                 tag + " message " + QString::number(i) +
                                     " with some text to make it longer"));
    return list;
}

class CrashTest : public MessagesTest {};

// A process rewriting a list file is killed at random moments, again and again; whatever the
// moment, the file then loads whole, as the list before or the list after.
TEST_F(CrashTest, AKilledRewriteLeavesTheOldListOrTheNewWhole) {
    constexpr int kRounds = 1000;
    const plat::Array older = listOf(300, "older");
    const plat::Array newer = listOf(500, "newer");
    const QByteArray olderXml = plat::PropertyList::toXml(plat::Value(older));
    const QByteArray newerXml = plat::PropertyList::toXml(plat::Value(newer));
    const QString path = pending();
    ASSERT_TRUE(ListFiles::rewrite(path, older));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> micros(0, 4000);
    int sawOlder = 0, sawNewer = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool next = true;; next = !next)
                plat::FileManager::writeAtomically(path, next ? newerXml : olderXml);
        }
        ::usleep(useconds_t(micros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        LoadOutcome outcome{};
        const std::optional<plat::Array> list = ListFiles::loadChangeable(path, &outcome);
        ASSERT_EQ(outcome, LoadOutcome::Loaded) << "round " << round;
        const bool isOlder = *list == older, isNewer = *list == newer;
        ASSERT_TRUE(isOlder || isNewer) << "round " << round << ": " << list->size() << " records";
        sawOlder += isOlder;
        sawNewer += isNewer;
    }
    EXPECT_EQ(sawOlder + sawNewer, kRounds);
    // A rewrite killed before its rename leaves its temporary file behind, beside the list; the
    // next start removes every one of them, and nothing else.
    auto strays = [] {
        return QDir(plat::documentDirectoryPath())
            .entryList({".toBeSent.plist.*"}, QDir::Files | QDir::Hidden);
    };
    const int killedBeforeRename = int(strays().size());
    RecordProperty("killedBeforeRename", killedBeforeRename);
    EXPECT_EQ(ListFiles::removeStaleTemporaries(), killedBeforeRename);
    EXPECT_EQ(strays(), QStringList{}) << "temporary files of killed rewrites were left";
    EXPECT_TRUE(QFile::exists(path)) << "the list itself went with them";
}

} // namespace
