#include "MessagesTestSupport.h"

#include "messages/SendJournal.h"
#include "messages/SenderPass.h"

#include "platform/foundation/Log.h"
#include "platform/telephony/ModemTransport.h"
#include "tests/support/FakeModemManager.h"

#include <gtest/gtest.h>

using namespace messages;
using namespace messages_test;

namespace {

// Passes through the fake ModemManager, whose Send can be made never to answer and whose
// message can then go on as a test says.
class UnansweredSendTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(fake.start());
        modem = fake.addModem();
        // Send waits 2 s for its answer here: the fake's "hang" never gives one.
        plat::MessageCenter::sharedMessageCenter().setTransport(
            std::make_unique<plat::ModemTransport>(bus.connect("app"),
                                                   plat::ModemTransport::Limits{10000, 2000}));
    }
    void TearDown() override {
        plat::MessageCenter::sharedMessageCenter().setTransport(nullptr);
        MessagesTest::TearDown();
    }
    PassResult pass() { return SenderPass::run(pending(), history()); }

    // A due message whose Send never answers: it stays pending, unannounced, out of the
    // history, and is kept as unanswered. The modem's message, which may still go.
    QString sendUnanswered(const plat::Value& record) {
        writeList(pending(), {record});
        fake.setSendBehaviour("hang");
        plat::LogCapture log;
        const PassResult first = pass();
        EXPECT_EQ(first.sent, 0);
        EXPECT_EQ(first.kept, 1);
        EXPECT_TRUE(log.lines().join("\n").contains("error: the message to 555 got no answer"))
            << log.lines().join("\n").toStdString();
        EXPECT_EQ(readList(pending()), plat::Array{record});
        EXPECT_EQ(readList(history()), plat::Array{});
        EXPECT_TRUE(notifications().empty());
        EXPECT_EQ(SendJournal::unanswered().size(), 1u);
        fake.setSendBehaviour("send");
        const auto made = fake.created();
        return made.empty() ? QString() : made.back().path;
    }

    testing_support::PrivateBus bus;
    FakeModemManager fake{bus};
    QString modem;
};

// What the message left on the modem does after its Send got no answer decides the next pass:
// gone late, it is recorded and announced once and never made again; failed, it is taken off the
// modem and sent once more.
TEST_F(UnansweredSendTest, TheNextPassAsksAfterTheMessageAndSendsItAgainOnlyIfItDidNotGo) {
    const plat::Value record = recordDue(60, "555", "see you at nine");
    const struct {
        const char* name;
        uint stateAfter;
        std::size_t messagesMade;
    } cases[] = {{"GoesLate", FakeModemManager::kSent, 1}, {"Fails", FakeModemManager::kStored, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = sendUnanswered(record);
        ASSERT_FALSE(first.isEmpty());
        fake.setMessageState(first, c.stateAfter);

        const PassResult next = pass();
        EXPECT_EQ(next.sent, c.messagesMade == 1 ? 0 : 1);
        EXPECT_EQ(fake.created().size(), c.messagesMade);
        ASSERT_EQ(fake.sent().size(), 1u) << "the message goes out once";
        EXPECT_EQ(fake.sent()[0].text, "see you at nine");
        if (c.messagesMade == 2) {
            EXPECT_FALSE(fake.messagesOf(modem).contains(first))
                << "the failed message is taken off the modem before the new one is made";
        }
        EXPECT_EQ(readList(pending()), plat::Array{});
        EXPECT_EQ(readList(history()), plat::Array{record});
        ASSERT_EQ(notifications().size(), 1u);
        EXPECT_EQ(notifications()[0].alertBody, "A SMS is sent to: 555");
        ASSERT_EQ(outbox().size(), 1u);
        EXPECT_EQ(outbox()[0].modemMessage, fake.sent()[0].path);
        EXPECT_TRUE(SendJournal::unanswered().empty());

        // Settled: a further pass changes nothing.
        EXPECT_EQ(pass().sent, 0);
        EXPECT_EQ(fake.created().size(), c.messagesMade);
        EXPECT_EQ(readList(history()), plat::Array{record});
        EXPECT_EQ(notifications().size(), 1u);

        // Fresh for the next case: a new ModemManager, no lists, no notifications.
        fake.stop();
        ASSERT_TRUE(fake.start());
        modem = fake.addModem();
        QFile::remove(history());
        QFile::remove(plat::MessageCenter::outboxPath());
        plat::Application::sharedApplication().clearPresentedNotifications();
    }
}

// A message still sending is not sent again while the modem cannot say; after ten minutes it is
// taken off the modem and sent again once.
TEST_F(UnansweredSendTest, AMessageStillSendingIsHeldBackUntilTheWaitIsOver) {
    const plat::Value record = recordDue(60, "555", "still on its way");
    const QString first = sendUnanswered(record);
    ASSERT_FALSE(first.isEmpty());
    fake.setMessageState(first, FakeModemManager::kSending);

    for (const double minutesLater : {1.0, 9.0}) {
        SCOPED_TRACE(minutesLater);
        plat::Clock::freeze(kNow.addingTimeInterval(minutesLater * 60));
        plat::LogCapture log;
        const PassResult held = pass();
        EXPECT_EQ(held.sent, 0);
        EXPECT_EQ(held.kept, 1);
        EXPECT_TRUE(log.lines().join("\n").contains(
            "the message to 555 is not sent again: its send got no answer and the message "
            "centre cannot say yet whether it went; it stays pending"));
        EXPECT_EQ(fake.created().size(), 1u) << "no second message while the first may go";
        EXPECT_TRUE(fake.sent().empty());
        EXPECT_EQ(readList(pending()), plat::Array{record});
        EXPECT_EQ(readList(history()), plat::Array{});
        EXPECT_TRUE(notifications().empty());
    }

    plat::Clock::freeze(kNow.addingTimeInterval(11 * 60));
    EXPECT_EQ(pass().sent, 1);
    const auto made = fake.created();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(fake.messagesOf(modem).contains(first)) << "the stuck message is deleted first";
    ASSERT_EQ(fake.sent().size(), 1u);
    EXPECT_EQ(fake.sent()[0].path, made[1].path);
    EXPECT_EQ(readList(pending()), plat::Array{});
    EXPECT_EQ(readList(history()), plat::Array{record});
    EXPECT_EQ(notifications().size(), 1u);
    EXPECT_TRUE(SendJournal::unanswered().empty());
}

} // namespace
