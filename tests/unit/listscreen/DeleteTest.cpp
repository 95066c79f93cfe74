#include "tests/unit/listscreen/ListScreenFixture.h"

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>

using namespace list_test;

namespace {

enum class Mode { Pending, History };

const char* modeName(Mode mode) {
    return mode == Mode::Pending ? "Pending" : "History";
}

// GoogleTest prints a parameter in test listings and failures; an enum would show as bytes.
void PrintTo(Mode mode, std::ostream* os) {
    *os << modeName(mode);
}

class Deletes : public ListScreenTest, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        ListScreenTest::SetUp();
        writeFile(pendingFile(), {record("2027-04-01T08:05:00Z", "5551000", "", "pending 0"),
                                  record("2027-04-02T08:05:00Z", "5551001", "", "pending 1"),
                                  record("2027-04-03T08:05:00Z", "5551002", "", "pending 2")});
        writeFile(historyFile(), {record("2027-03-01T08:05:00Z", "5552000", "", "sent 0"),
                                  record("2027-03-02T08:05:00Z", "5552001", "", "sent 1"),
                                  record("2027-03-03T08:05:00Z", "5552002", "", "sent 2")});
        launch();
        if (history()) {
            ASSERT_TRUE(tap(leftButton()));
        }
    }
    bool history() const { return GetParam() == Mode::History; }
    QString modeFile() const { return history() ? historyFile() : pendingFile(); }
    QString otherFile() const { return history() ? pendingFile() : historyFile(); }
    QString prefix() const { return history() ? "sent " : "pending "; }
    QStringList textsIn(const QString& path) const {
        QStringList texts;
        if (const auto list = readFile(path))
            for (const plat::Value& r : *list)
                texts << messages::recordString(r, messages::kText);
        return texts;
    }
};

TEST_P(Deletes, ADeleteRewritesOnlyTheModesFileAndPostsNothing) {
    const QByteArray other = bytesOf(otherFile());
    ASSERT_TRUE(swipeDelete(1));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(row(0).text, prefix() + "0");
    EXPECT_EQ(row(1).text, prefix() + "2");
    EXPECT_EQ(textsIn(modeFile()), QStringList({prefix() + "0", prefix() + "2"}));
    EXPECT_EQ(bytesOf(otherFile()), other);
    EXPECT_EQ(changes->posts, 0);
    EXPECT_EQ(Velloro_SMSViewController::isHistoryMode(), history());
}

TEST_P(Deletes, DeletingTheOnlyRowLeavesAFileHoldingAnEmptyArray) {
    writeFile(modeFile(), {record("2027-04-01T08:05:00Z", "5551000", "", "only")});
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    ASSERT_EQ(rows(), 1);
    changes->posts = 0;
    ASSERT_TRUE(swipeDelete(0));
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(QFile::exists(modeFile()));
    const auto list = readFile(modeFile());
    ASSERT_TRUE(list) << "the file no longer holds an array";
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(changes->posts, 0);
}

// A file that cannot be written keeps its content; the row leaves the shown list, the error
// is in the log, and the next reload shows the file again.
TEST_P(Deletes, AFailedRewriteIsLoggedAndTheNextReloadShowsTheFileAgain) {
    const QByteArray before = bytesOf(modeFile());
    // A folder in the file's place: the rename over it fails.
    ASSERT_TRUE(QFile::remove(modeFile()));
    ASSERT_TRUE(QDir().mkpath(modeFile() + "/blocked"));
    ASSERT_TRUE(swipeDelete(1));
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(log.lines().join('\n').contains("error: the delete of row 1 could not be written"))
        << log.lines().join('\n').toStdString();

    ASSERT_TRUE(QDir(modeFile()).removeRecursively());
    QFile file(modeFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    plat::NotificationCenter::defaultCenter().postNotificationName("sms list changed");
    settle();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(1).text, prefix() + "1");
}

// A writer on another thread (a sender pass) that holds the list files' lock keeps the delete
// waiting: the file does not change while the writer holds the lock, and the delete's rewrite
// follows the writer's.
TEST_P(Deletes, ADeleteWaitsForAWriterHoldingTheListLock) {
    const QByteArray before = bytesOf(modeFile());
    std::promise<void> held;
    bool unchangedWhileHeld = false;
    std::thread writer([&] {
        std::lock_guard guard(messages::ListFiles::lock());
        held.set_value();
        // Time for the delete to reach its rewrite, were it not waiting for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        unchangedWhileHeld = bytesOf(modeFile()) == before;
        messages::ListFiles::rewrite(modeFile(), {record("2027-05-01T08:05:00Z", "1", "", "x")});
    });
    held.get_future().wait();
    screen->commitEditingStyle(table(), plat::UITableViewCellEditingStyleDelete, {0, 0});
    writer.join();
    settle();
    EXPECT_TRUE(unchangedWhileHeld) << "the delete rewrote the file while another held the lock";
    EXPECT_EQ(textsIn(modeFile()), QStringList({prefix() + "1", prefix() + "2"}));
}

INSTANTIATE_TEST_SUITE_P(EachMode, Deletes, ::testing::Values(Mode::Pending, Mode::History),
                         // Two modes never read alike, so the name needs no index.
                         [](const ::testing::TestParamInfo<Mode>& tested) {
                             return std::string(modeName(tested.param));
                         });

} // namespace
