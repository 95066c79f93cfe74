/*
 * Runs the modem transport against a fake ModemManager on a private bus and compares three
 * accounts of each message: the result a send returns, what the fake holds as created and sent,
 * and what the outbox has recorded. A send first creates the message on a modem, hands its path to
 * the caller's callback and only then sends it, so a failure can come before or after a reference
 * exists. The fake's send behaviour is set before a send and stays until set again. Later tests
 * ask the transport about a message by its reference, check how ModemManager is detected, and send
 * through the shared message centre.
 */
#include "tests/support/FakeModemManager.h"

#include "platform/telephony/MessageCenter.h"
#include "platform/telephony/ModemTransport.h"
#include "platform/telephony/Outbox.h"
#include "platform/telephony/TelephonyChoice.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ParamNames.h"
#include "tests/support/ScopedEnv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using plat::ModemTransport;
using plat::SendResult;
using plat::SendState;

// The state the fake must hold for a message once its send was accepted.
constexpr uint kSmsSent = 5; // MMSmsState

} // namespace

namespace plat {
// Stands in namespace plat because googletest finds PrintTo by argument-dependent lookup, in the
// namespace of the printed type. With it a failed comparison shows a word in place of a bare
// value. A value other than Gone and NotGone prints as Unknown.
void PrintTo(SendState state, std::ostream* out) {
    *out << (state == SendState::Gone      ? "Gone"
             : state == SendState::NotGone ? "NotGone"
                                           : "Unknown");
}
} // namespace plat

namespace {

// Makes the test name from the row's index and its name field, so it serves each parameter type
// that has a name; here these are Text and Failure.
template <class Case> std::string byName(const ::testing::TestParamInfo<Case>& info) {
    return testing_support::caseName(info.index, info.param.name);
}

// A private bus with the fake ModemManager on it and the transport under test on a connection
// of its own.
class ModemTransportTest : public testing_support::FreshContainer {
protected:
    // A failed ASSERT leaves SetUp at once, and googletest then skips the test body. So the fake
    // is not started on a bus that did not come up, and no test runs without both.
    void SetUp() override {
        FreshContainer::SetUp();
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(fake.start());
    }
    // Counts the connection names up, app1, app2 and so on, so two transports in one test do not
    // ask for the same name. Left out, the limits are the transport's own defaults; tests that
    // wait for a missing answer pass short ones.
    ModemTransport transport(ModemTransport::Limits limits = {}) {
        return ModemTransport(bus.connect(QStringLiteral("app%1").arg(++m_connections)), limits);
    }

    // The bus must stay declared before the fake: members are built in this order and destroyed in
    // reverse, so the fake gets a finished bus and is gone before the bus is.
    testing_support::PrivateBus bus;
    FakeModemManager fake{bus};

private:
    int m_connections = 0;
};

struct Text {
    const char* name;
    QString number;
    QString text;
};

void PrintTo(const Text& c, std::ostream* out) {
    *out << c.name;
}

// The fixture itself takes no parameter, so plain TEST_F tests can use it too; WithParamInterface
// adds GetParam() for this suite alone.
class ModemTextTest : public ModemTransportTest, public ::testing::WithParamInterface<Text> {};

// What ModemManager is given is the record's number and text as they are: it encodes and
// splits them itself. The message's path is handed over before the message goes.
TEST_P(ModemTextTest, TheMessageGoesWithNumberAndTextAsStored) {
    const QString modem = fake.addModem();
    ModemTransport modemTransport = transport();
    QStringList handed;
    // A start value that cannot pass for the expected 0: if the callback did not run, the check
    // below would fail.
    std::size_t sentWhenHanded = 99;
    // The callback runs inside send, so the fake's sent count it reads is the one at the moment of
    // handing over. It captures locals by reference, which is sound because they outlive the call.
    const SendResult result = modemTransport.send("id-1", GetParam().number, GetParam().text,
                                                  [&](const QString& reference) {
                                                      handed << reference;
                                                      sentWhenHanded = fake.sent().size();
                                                  });

    ASSERT_TRUE(result.accepted) << result.reason.toStdString();
    EXPECT_TRUE(result.reason.isEmpty());
    // An ASSERT, since the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], result.reference);
    EXPECT_EQ(sentWhenHanded, 0u) << "the reference came after the message went";
    const auto created = fake.created();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].path, result.reference);
    EXPECT_EQ(created[0].number, GetParam().number);
    EXPECT_EQ(created[0].text, GetParam().text);
    EXPECT_EQ(created[0].smsc, QString()) << "no service centre is given";
    EXPECT_EQ(created[0].state, kSmsSent);
    const auto sent = fake.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, GetParam().text);
    EXPECT_EQ(fake.messagesOf(modem), QStringList{result.reference});
    // Asked before the outbox is read, so the single record expected below also shows that asking
    // about a recorded message adds no second one.
    EXPECT_EQ(modemTransport.stateOf("id-1", result.reference), SendState::Gone);

    // The outbox keeps a record of it, with the modem's message.
    const auto outbox = plat::Outbox::read();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].id, "id-1");
    EXPECT_EQ(outbox[0].address, GetParam().number);
    EXPECT_EQ(outbox[0].text, GetParam().text);
    EXPECT_EQ(outbox[0].modemMessage, result.reference);
}

// The long text has 403 characters, more than the 160 of a single plain SMS, and its closing "end"
// would be missing if the tail were cut. The emoji lie outside the 16-bit range, so each takes two
// QChars. An empty number with an empty text is accepted like the others.
INSTANTIATE_TEST_SUITE_P(
    Texts, ModemTextTest,
    ::testing::Values(
        Text{"Plain", "+49 170 5550101", "Dinner at eight?"},
        Text{"LongerThanOnePart", "5550188", QString(400, QChar(u'x')) + "end"},
        Text{"NotInTheGsmAlphabet", "+48 600 100 200",
             QString::fromUtf8("Zażółć gęślą jaźń; 今晚见")},
        Text{"Emoji", "555", QString::fromUtf8("Happy birthday 🎂🎉 (ok 👍🏽)")},
        Text{"LinesAndQuotes", "555", QString::fromUtf8("one\ntwo\r\n\"three\" \\ {four}")},
        Text{"Empty", "", ""}),
    byName<Text>);

// One way for a send to fail: arrange puts the fake into the state, and reasonHas is a fragment
// the reason must contain, not the whole text.
struct Failure {
    const char* name;
    std::function<void(FakeModemManager&)> arrange;
    const char* reasonHas;
    bool created; // a message was made (and its reference handed over) before it failed
};

void PrintTo(const Failure& c, std::ostream* out) {
    *out << c.name;
}

class ModemFailureTest : public ModemTransportTest,
                         public ::testing::WithParamInterface<Failure> {};

// Nothing that goes wrong is a success: each is a failed result whose reason says what.
TEST_P(ModemFailureTest, IsAFailedResultNamingWhy) {
    // Done before the transport connects, so in the NoModemManager case the transport has not seen
    // the service at all.
    GetParam().arrange(fake);
    // The second limit is the wait for the answer to Send: its 3000 ms come back as "within 3 s"
    // in the reason of the SendNeverAnswers case. Changing it means changing that text.
    ModemTransport modemTransport = transport({10000, 3000});
    QStringList handed;
    const SendResult result = modemTransport.send(
        "id-1", "5551234", "hello", [&](const QString& reference) { handed << reference; });

    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.reason.contains(QString::fromUtf8(GetParam().reasonHas)))
        << result.reason.toStdString();
    EXPECT_TRUE(fake.sent().empty());
    EXPECT_TRUE(plat::Outbox::read().empty()) << "a send that failed is recorded as sent";
    EXPECT_EQ(handed.size(), GetParam().created ? 1 : 0);
    // value(0) gives an empty string for an empty list, so one line covers both kinds: a failure
    // before creation has no reference, and a later one returns the reference that was handed
    // over.
    EXPECT_EQ(result.reference, handed.value(0));
}

// The first six cases fail before a message is made, the last four after it. A modem without
// messaging counts as no modem, hence the same reason as for an empty list. ModemManager ending
// and the modem vanishing also share their wording.
INSTANTIATE_TEST_SUITE_P(
    Failures, ModemFailureTest,
    ::testing::Values(
        Failure{"NoModemManager", [](FakeModemManager& f) { f.stop(); },
                "no ModemManager on the system bus", false},
        Failure{"NoModem", [](FakeModemManager&) {}, "knows no modem", false},
        Failure{"ModemWithoutMessaging",
                [](FakeModemManager& f) { f.addModem(FakeModemManager::kRegistered, false); },
                "knows no modem", false},
        Failure{"Locked", [](FakeModemManager& f) { f.addModem(FakeModemManager::kLocked); },
                "is locked", false},
        Failure{"Disabled", [](FakeModemManager& f) { f.addModem(FakeModemManager::kDisabled); },
                "is disabled", false},
        Failure{"Failed", [](FakeModemManager& f) { f.addModem(FakeModemManager::kFailed); },
                "failed", false},
        Failure{"SendRefused",
                [](FakeModemManager& f) {
                    f.addModem();
                    // The behaviour is the word error, the D-Bus error name and then its message.
                    // The reason is expected to carry the name, which tells failures apart even
                    // where the message is vague.
                    f.setSendBehaviour("error org.freedesktop.ModemManager1.Error.MobileEquipment."
                                       "NetworkTimeout network timeout");
                },
                "org.freedesktop.ModemManager1.Error.MobileEquipment.NetworkTimeout", true},
        Failure{"ModemVanishesDuringSend",
                [](FakeModemManager& f) {
                    f.addModem();
                    f.setSendBehaviour("vanish");
                },
                "went away while sending", true},
        Failure{"ModemManagerEndsDuringSend",
                [](FakeModemManager& f) {
                    f.addModem();
                    f.setSendBehaviour("exit");
                },
                "went away while sending", true},
        Failure{"SendNeverAnswers",
                [](FakeModemManager& f) {
                    f.addModem();
                    f.setSendBehaviour("hang");
                },
                "no answer from ModemManager within 3 s", true}),
    byName<Failure>);

// A refusal is a definite answer, so nothing may stay behind on the modem. Silence is not: the
// message may still go, so it stays there under its reference until discard takes it off.
TEST_F(ModemTransportTest, ARefusedMessageIsTakenOffTheModemAndOneUnansweredIsLeft) {
    const QString modem = fake.addModem();
    ModemTransport modemTransport = transport({10000, 3000});
    fake.setSendBehaviour("error org.freedesktop.ModemManager1.Error.Core.Failed refused");
    // The empty callback means nobody wants the reference early; send has to work without one.
    const SendResult refused = modemTransport.send("a", "1", "one", {});
    ASSERT_FALSE(refused.accepted);
    EXPECT_TRUE(fake.messagesOf(modem).isEmpty());

    fake.setSendBehaviour("hang");
    const SendResult unanswered = modemTransport.send("b", "2", "two", {});
    ASSERT_FALSE(unanswered.accepted);
    // It may still go: the modem keeps it, and the recovery can ask after it.
    EXPECT_EQ(fake.messagesOf(modem), QStringList{unanswered.reference});
    // Both sends have accepted false, so this flag is what tells the caller whether sending again
    // could deliver the text twice.
    EXPECT_FALSE(refused.unanswered);
    EXPECT_TRUE(unanswered.unanswered);

    // Before it is sent again, it is taken off the modem; one no modem holds cannot go.
    EXPECT_TRUE(modemTransport.discard(unanswered.reference));
    EXPECT_TRUE(fake.messagesOf(modem).isEmpty());
    // Discarding a second time succeeds too: true means that the message cannot go any more, not
    // that this call removed it.
    EXPECT_TRUE(modemTransport.discard(unanswered.reference));
    fake.setSendBehaviour("hang");
    const SendResult another = modemTransport.send("c", "3", "three", {});
    fake.stop();
    EXPECT_FALSE(modemTransport.discard(another.reference))
        << "without ModemManager nobody can make sure it does not go";
}

// The message went, and only the answer to Send was lost: that is a message sent, not one to
// send again.
TEST_F(ModemTransportTest, AMessageThatWentIsSentThoughSendNeverAnswered) {
    fake.addModem();
    fake.setSendBehaviour("send-then-hang");
    // The transport is a temporary that ends with this statement, so the checks below rest on the
    // result, the fake and the outbox alone. Unlike with "hang", the fake does send the message
    // here, and that makes the result a success.
    const SendResult result = transport({10000, 2000}).send("id-1", "555", "went", {});
    EXPECT_TRUE(result.accepted) << result.reason.toStdString();
    EXPECT_EQ(fake.sent().size(), 1u);
    ASSERT_EQ(plat::Outbox::read().size(), 1u);
    EXPECT_EQ(plat::Outbox::read()[0].modemMessage, result.reference);
}

// Modems are tried in the order they were added: the locked one and the one without messaging are
// passed over, and the third is taken though the fourth is already registered. Being enabled is
// enough; registration earns no preference.
TEST_F(ModemTransportTest, TheFirstEnabledModemThatSendsIsChosen) {
    fake.addModem(FakeModemManager::kLocked);
    fake.addModem(FakeModemManager::kRegistered, false);
    const QString usable = fake.addModem(FakeModemManager::kEnabled);
    fake.addModem(FakeModemManager::kRegistered);
    const SendResult result = transport().send("id", "555", "hi", {});
    ASSERT_TRUE(result.accepted) << result.reason.toStdString();
    EXPECT_EQ(fake.messagesOf(usable), QStringList{result.reference});
}

TEST_F(ModemTransportTest, SendsGoInTheOrderGivenAndAModemRemovedBetweenThemFailsTheRest) {
    const QString modem = fake.addModem();
    // One transport for all four sends: it has to notice the modem leaving and another one
    // arriving without being made anew.
    ModemTransport modemTransport = transport();
    ASSERT_TRUE(modemTransport.send("a", "111", "first", {}).accepted);
    ASSERT_TRUE(modemTransport.send("b", "222", "second", {}).accepted);
    fake.removeModem(modem);
    const SendResult third = modemTransport.send("c", "333", "third", {});

    EXPECT_FALSE(third.accepted);
    EXPECT_TRUE(third.reason.contains("knows no modem")) << third.reason.toStdString();
    // Two entries, not three: the failed send put nothing on the air, and the first two kept their
    // order.
    const auto sent = fake.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].number, "111");
    EXPECT_EQ(sent[0].text, "first");
    EXPECT_EQ(sent[1].number, "222");
    EXPECT_EQ(sent[1].text, "second");

    // Back again (a modem that reset): sending works once more.
    fake.addModem();
    EXPECT_TRUE(modemTransport.send("c", "333", "third", {}).accepted);
}

// After a crash the recovery asks whether a message handed over went.
TEST_F(ModemTransportTest, StateOfAMessageIsWhatModemManagerSays) {
    fake.addModem();
    ModemTransport modemTransport = transport({10000, 3000});
    const SendResult sent = modemTransport.send("a", "1", "went", {});
    ASSERT_TRUE(sent.accepted);
    fake.setSendBehaviour("hang");
    const SendResult unanswered = modemTransport.send("b", "2", "waits", {});
    ASSERT_FALSE(unanswered.accepted);

    EXPECT_EQ(modemTransport.stateOf("a", sent.reference), SendState::Gone);
    EXPECT_EQ(modemTransport.stateOf("b", unanswered.reference), SendState::NotGone)
        << "Send never answered and the message is still only stored";
    EXPECT_EQ(modemTransport.stateOf("c", QString()), SendState::Unknown)
        << "without a reference nobody can say";
    // A well-formed path that names no message the fake holds gives Unknown, as a missing
    // reference does.
    EXPECT_EQ(modemTransport.stateOf("d", "/org/freedesktop/ModemManager1/SMS/999"),
              SendState::Unknown);

    // One that went before the program could record it (it ended in Send): the outbox gets its
    // record from what ModemManager holds.
    fake.setSendBehaviour("send");
    // Sent on a second modem and not through this transport, so the outbox knows nothing of it
    // until stateOf is asked.
    const QString elsewhere = fake.sendElsewhere(fake.addModem(), "+44 20 7946 0011", "late 🚀");
    EXPECT_EQ(modemTransport.stateOf("e", elsewhere), SendState::Gone);
    const auto outbox = plat::Outbox::read();
    // Record 0 is message a from the accepted send, and record 1 is the one stateOf has just
    // added. Message b has none, because it did not go.
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[1].id, "e");
    EXPECT_EQ(outbox[1].address, "+44 20 7946 0011");
    EXPECT_EQ(outbox[1].text, "late 🚀");
    EXPECT_EQ(outbox[1].modemMessage, elsewhere);
    EXPECT_EQ(modemTransport.stateOf("e", elsewhere), SendState::Gone);
    EXPECT_EQ(plat::Outbox::read().size(), 2u) << "asked twice, recorded twice";

    fake.stop(); // ModemManager restarted or gone: it can no longer say
    // The same message was NotGone while ModemManager ran. Unknown must therefore not be read as
    // leave to send again.
    EXPECT_EQ(modemTransport.stateOf("b", unanswered.reference), SendState::Unknown);
    EXPECT_EQ(modemTransport.stateOf("a", sent.reference), SendState::Gone)
        << "the outbox's record of it still says";
}

// Uses no fixture, because it needs buses that differ in what they can start. Both read service
// files from the same directory, which is empty for the first bus and holds one file for the
// second.
TEST(ModemManagerPresence, RunningOrStartableOnDemandCountsAndAnEmptyBusDoesNot) {
    QTemporaryDir services;
    ASSERT_TRUE(services.isValid());
    {
        testing_support::PrivateBus empty(services.path());
        ASSERT_TRUE(empty.isRunning());
        EXPECT_FALSE(plat::ModemManagerClient::serviceAvailable(empty.connect("probe"), 5000));

        FakeModemManager fake(empty);
        ASSERT_TRUE(fake.start());
        EXPECT_TRUE(plat::ModemManagerClient::serviceAvailable(empty.connect("probe2"), 5000));
    }
    // Written and closed before the second bus starts, so the whole file is on disk when that bus
    // looks for services. Exec is /bin/false, which could not serve a single call: being listed as
    // startable is enough for the answer.
    QFile service(services.filePath("org.freedesktop.ModemManager1.service"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=org.freedesktop.ModemManager1\nExec=/bin/false\n");
    service.close();
    testing_support::PrivateBus activatable(services.path());
    ASSERT_TRUE(activatable.isRunning());
    EXPECT_TRUE(plat::ModemManagerClient::serviceAvailable(activatable.connect("probe"), 5000));
    // No connection was opened under this name, so it is not connected, and the answer is no
    // rather than an error.
    EXPECT_FALSE(plat::ModemManagerClient::serviceAvailable(QDBusConnection("none"), 5000));
}

} // namespace

// The launch's choice on a machine where ModemManager runs: the shared message centre sends
// through the modem, on the system bus the environment names.
TEST_F(ModemTransportTest, ALaunchWhereModemManagerRunsSendsThroughTheModem) {
    fake.addModem();
    // Has to be set before the choice is made, since the choice looks for ModemManager on the
    // system bus. It holds until the test's end, so the send runs under it too.
    testing_support::ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    // Nothing forced and no automation, so what runs on the bus decides.
    const plat::TelephonyChoice choice = plat::useChosenTelephony(QString(), false);
    plat::MessageCenter& center = plat::MessageCenter::sharedMessageCenter();
    EXPECT_EQ(choice.backEnd, plat::TelephonyBackEnd::Modem);
    EXPECT_EQ(center.transportName(), "modem");

    EXPECT_TRUE(center.send("id-9", "555", "through the centre").accepted);
    const auto sent = fake.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "through the centre");
    // The centre is shared and outlives this test, while the bus and the fake end with the
    // fixture. The transport is taken off so that later users of the centre do not meet one whose
    // bus is gone.
    center.setTransport(nullptr);
}
