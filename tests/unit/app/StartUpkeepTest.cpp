#include "app/StartUpkeep.h"
#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"
#include "messages/SendJournal.h"
#include "messages/SenderPass.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/telephony/OutboxTransport.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The outbox, but the process ends in the middle of the second hand-over.
class DiesAtTheSecondSend : public plat::OutboxTransport {
public:
    plat::SendResult send(const QString& id, const QString& address, const QString& text,
                          const std::function<void(const QString&)>& handedOver) override {
        if (++m_sends == 2)
            ::_exit(0);
        return OutboxTransport::send(id, address, text, handedOver);
    }

private:
    int m_sends = 0;
};

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

class StartUpkeepTest : public testing_support::FreshContainer {};

// A start after a process died in the middle of a pass, leaving a loose container and a rewrite's
// temporary file: before anything reads the lists they are private, the temporary file is gone,
// and what had gone stands in the history and leaves the pending list, while the rest waits for
// the next pass, which sends it once.
TEST_F(StartUpkeepTest, AStartPutsInOrderWhatADeadProcessLeft) {
    const plat::Date now = plat::Date::fromUnixSeconds(1806226260.0);
    plat::Clock::freeze(now);
    const plat::Value a = messages::makeRecord(now.addingTimeInterval(-120), "111", "", "A");
    const plat::Value b = messages::makeRecord(now.addingTimeInterval(-60), "222", "", "B");
    const QString pending = messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    const QString history = messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
    ASSERT_TRUE(messages::ListFiles::rewrite(pending, {a, b}));

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        plat::setLogEchoesToStandardError(false);
        plat::MessageCenter::sharedMessageCenter().setTransport(
            std::make_unique<DiesAtTheSecondSend>());
        messages::SenderPass::run(pending, history);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the pass did not die";
    ASSERT_TRUE(messages::SendJournal::read()) << "the dead pass left no journal";

    const QString stray = documents() + "/.toBeSent.plist.Ab12Cd";
    QFile(stray).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(containerPath()).constData(), 0777);
    ::chmod(QFile::encodeName(documents()).constData(), 0775);
    ::chmod(QFile::encodeName(pending).constData(), 0666);

    runStartUpkeep();

    EXPECT_EQ(modeOf(containerPath()), 0700u);
    EXPECT_EQ(modeOf(documents()), 0700u);
    EXPECT_EQ(modeOf(pending), 0600u);
    EXPECT_FALSE(QFile::exists(stray));
    const std::optional<messages::SendJournal::Pass> journal = messages::SendJournal::read();
    EXPECT_TRUE(!journal || journal->sends.empty()) << "the journal still holds the dead pass";
    EXPECT_EQ(plat::PropertyList::readArrayFile(pending), plat::Array{b});
    EXPECT_EQ(plat::PropertyList::readArrayFile(history), plat::Array{a});
    ASSERT_EQ(plat::MessageCenter::readOutbox().size(), 1u);

    messages::SenderPass::run(pending, history);
    const auto sent = plat::MessageCenter::readOutbox();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].address, "111");
    EXPECT_EQ(sent[1].address, "222");
    EXPECT_EQ(plat::PropertyList::readArrayFile(history), (plat::Array{a, b}));
    EXPECT_EQ(plat::PropertyList::readArrayFile(pending), plat::Array{});
    plat::Clock::reset();
}

} // namespace
