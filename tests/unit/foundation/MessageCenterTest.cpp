/*
 * Sends through the one shared MessageCenter and checks the outbox, a file of one JSON object per
 * line under the container's Telephony folder. A send goes to the current back end, which is the
 * outbox unless another was set or chosen; readOutbox() turns the lines back into entries and logs
 * text it cannot use. The centre outlives each test, so the last test puts the outbox back when it
 * ends.
 */
#include "platform/telephony/MessageCenter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"

#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

using namespace plat;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The result of stat is not checked: for a missing file st stays zeroed, and the 0 fails the
// comparison.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

class MessageCenterTest : public testing_support::FreshContainer {};

TEST_F(MessageCenterTest, AppendsOneJsonLinePerSendToAPrivateOutbox) {
    // The fraction is dropped, so .9 past 09:31:00 is written as 09:31:00, and 61 seconds later as
    // 09:32:01.
    Clock::freeze(Date::fromUnixSeconds(1806226260.9)); // 2027-03-28T09:31:00.9Z
    auto& center = MessageCenter::sharedMessageCenter();
    EXPECT_EQ(center.transportName(), "outbox");
    // Here the order is identifier, address, text; sendSMSWithText takes text, service centre,
    // address.
    ASSERT_TRUE(center.send("id-1", "+49 170 555", "Tom & \"Jerry\"\nline two 😀").accepted);
    Clock::advance(61);
    ASSERT_TRUE(center.send("id-2", "", "").accepted);

    const QString outbox = containerPath() + "/Telephony/outbox.jsonl";
    EXPECT_EQ(MessageCenter::outboxPath(), outbox);
    // Compared byte for byte, so the order of the keys counts. The line break in the text is
    // escaped, which keeps each send on one line.
    EXPECT_EQ(contents(outbox),
              QByteArray("{\"time\":\"2027-03-28T09:31:00Z\",\"address\":\"+49 170 555\","
                         "\"text\":\"Tom & \\\"Jerry\\\"\\nline two 😀\",\"id\":\"id-1\"}\n"
                         "{\"time\":\"2027-03-28T09:32:01Z\",\"address\":\"\",\"text\":\"\","
                         "\"id\":\"id-2\"}\n"));
    EXPECT_EQ(modeOf(containerPath() + "/Telephony"), 0700u);
    EXPECT_EQ(modeOf(outbox), 0600u);
    // A send of its own gets an identifier of its own; a service centre is recorded when given.
    ASSERT_TRUE(center.sendSMSWithText("via centre", "+49 171 0000", "5551234"));
    ASSERT_TRUE(center.sendSMSWithText("plain", QString(), "5551234"));

    const std::vector<OutboxEntry> sent = MessageCenter::readOutbox();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].text, QString::fromUtf8("Tom & \"Jerry\"\nline two 😀"));
    EXPECT_EQ(sent[0].address, "+49 170 555");
    EXPECT_EQ(sent[0].time, "2027-03-28T09:31:00Z");
    EXPECT_EQ(sent[0].id, "id-1");
    EXPECT_TRUE(sent[0].serviceCenter.isNull());
    EXPECT_EQ(sent[1].address, "");
    EXPECT_EQ(sent[2].serviceCenter, "+49 171 0000");
    EXPECT_TRUE(sent[3].serviceCenter.isNull());
    EXPECT_FALSE(sent[2].id.isEmpty());
    EXPECT_FALSE(sent[3].id.isEmpty());
    EXPECT_NE(sent[2].id, sent[3].id);
    EXPECT_EQ(center.stateOf("id-1"), SendState::Gone);
    EXPECT_EQ(center.stateOf(sent[3].id), SendState::Gone);
    EXPECT_EQ(center.stateOf("id-3"), SendState::NotGone);
}

TEST_F(MessageCenterTest, SendsFromManyThreadsKeepWholeLines) {
    constexpr int kThreads = 6, kSends = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // The phrase repeated 20 times makes a line of over 300 characters, giving writes that
            // are not whole a chance to mix.
            for (int i = 0; i < kSends; ++i)
                MessageCenter::sharedMessageCenter().sendSMSWithText(
                    QString("thread %1 send %2 ").arg(t).arg(i).repeated(20), QString(),
                    QString::number(t));
        });
    for (auto& th : threads)
        th.join();
    // Reading logs text it cannot use, so an empty log together with the count of 600 below means
    // that no send was torn or lost.
    LogCapture log;
    const std::vector<OutboxEntry> sent = MessageCenter::readOutbox();
    EXPECT_TRUE(log.lines().isEmpty()); // no torn line
    ASSERT_EQ(sent.size(), std::size_t(kThreads * kSends));
    // Each thread sends to its own number, so the address tells whose line it is.
    std::vector<int> perThread(kThreads);
    for (const auto& e : sent)
        ++perThread[std::size_t(e.address.toInt())];
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kSends));
}

TEST_F(MessageCenterTest, AnOutboxThatCannotBeWrittenIsAFailureWithAnError) {
    // A file in the folder's place stops even a user whom mode bits do not hold back.
    QFile blocker(containerPath() + "/Telephony"); // a plain file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    EXPECT_FALSE(MessageCenter::sharedMessageCenter().sendSMSWithText("hi", QString(), "555"));
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().startsWith("error: the message to 555 was not sent: the "
                                              "outbox"))
        << log.lines().last().toStdString();
    EXPECT_TRUE(MessageCenter::readOutbox().empty());
}

TEST_F(MessageCenterTest, ReadingSkipsLinesThatAreNotSends) {
    ASSERT_TRUE(MessageCenter::sharedMessageCenter().sendSMSWithText("one", QString(), "1"));
    {
        // The block closes the file, which flushes these lines before the next send is appended.
        QFile f(MessageCenter::outboxPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("not json\n{\"time\":\"x\",\"address\":5}\n\n");
    }
    ASSERT_TRUE(MessageCenter::sharedMessageCenter().sendSMSWithText("two", QString(), "2"));
    LogCapture log;
    const std::vector<OutboxEntry> sent = MessageCenter::readOutbox();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].text, "two");
    // One for the text that is not JSON and one for the object with a number as its address; the
    // empty line is passed over in silence.
    EXPECT_EQ(log.lines().size(), 2);
}

// A back end that counts what it is asked, for the choice made when first needed.
class CountingTransport : public MessageTransport {
public:
    // The counter belongs to the caller and must outlive this object.
    explicit CountingTransport(int* sends) : m_sends(sends) {}
    QString name() const override { return QStringLiteral("counting"); }
    SendResult send(const QString&, const QString&, const QString&,
                    const std::function<void(const QString&)>&) override {
        ++*m_sends;
        return {true, QString(), QString()};
    }
    SendState stateOf(const QString&, const QString&) override { return SendState::NotGone; }

private:
    int* m_sends;
};

// The back end is chosen at the first use and only then, once; an explicit back end set
// before that use takes the waiting choice's place; a choice of none is the outbox.
TEST_F(MessageCenterTest, ABackEndChosenWhenNeededIsChosenAtTheFirstUseOnly) {
    MessageCenter& center = MessageCenter::sharedMessageCenter();
    int choices = 0, sends = 0;
    auto counting = [&] {
        ++choices;
        return std::make_unique<CountingTransport>(&sends);
    };

    center.setTransportChooser(counting);
    EXPECT_EQ(choices, 0);
    EXPECT_TRUE(center.send("id-1", "555", "first").accepted);
    EXPECT_TRUE(center.send("id-2", "555", "second").accepted);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(sends, 2);
    // The counting back end took both sends, so nothing reached the outbox.
    EXPECT_TRUE(MessageCenter::readOutbox().empty());

    center.setTransportChooser(counting);
    // The waiting chooser is dropped without being asked, so choices stays at 1.
    center.setTransport(nullptr); // the outbox, now
    EXPECT_EQ(center.transportName(), "outbox");
    EXPECT_EQ(choices, 1);

    center.setTransportChooser([&] {
        ++choices;
        return std::unique_ptr<MessageTransport>();
    });
    // Forces the choice without a send; the null result means the outbox.
    center.chooseNow();
    EXPECT_EQ(choices, 2);
    EXPECT_TRUE(center.send("id-3", "555", "third").accepted);
    EXPECT_EQ(MessageCenter::readOutbox().size(), 1u);
    // The lambdas and the counting back end refer to locals of this test, so the shared centre
    // must not keep one after it.
    center.setTransport(nullptr);
}

} // namespace
