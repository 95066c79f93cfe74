#include "MessagesTestSupport.h"

#include "app/Velloro_SMSAppDelegate.h"
#include "messages/PassHost.h"
#include "messages/SendJournal.h"
#include "messages/SenderPass.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include "screens/Velloro_SMSViewController.h"
#include "tests/support/ScopedEnv.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

using namespace messages;
using namespace messages_test;

namespace {

// The log lines of one pass, without the errors.
QStringList passLines(const plat::LogCapture& log) {
    QStringList lines;
    for (const QString& line : log.lines())
        if (!line.startsWith("error: ") && !line.startsWith("local notification"))
            lines.append(line);
    return lines;
}

QStringList sentTexts(const std::vector<plat::OutboxEntry>& outbox) {
    QStringList texts;
    for (const auto& e : outbox)
        texts.append(e.address + ":" + e.text);
    return texts;
}

class SenderPassTest : public MessagesTest {
protected:
    PassResult pass() { return SenderPass::run(pending(), history()); }
};

TEST_F(SenderPassTest, DueRecordsMoveToTheHistoryAreSentAnnouncedAndLeaveThePendingList) {
    const plat::Value a = recordDue(120, "111", "text A", "Ann");
    const plat::Value b = recordDue(1, "222", "text B");
    const plat::Value c = recordDue(-60, "333", "text C");
    const plat::Value old = recordDue(86400, "000", "sent yesterday");
    writeList(pending(), {a, b, c});
    writeList(history(), {old});

    // At each send, the history file on disk already holds the record being sent.
    std::vector<plat::Array> historyAtSend;
    SenderPass::Options options;
    options.beforeSend = [&](const plat::Value&) { historyAtSend.push_back(readList(history())); };
    plat::LogCapture log;
    const PassResult result = SenderPass::run(pending(), history(), options);

    EXPECT_EQ(result.sent, 2);
    ASSERT_EQ(historyAtSend.size(), 2u);
    EXPECT_EQ(historyAtSend[0], (plat::Array{old, a}));
    EXPECT_EQ(historyAtSend[1], (plat::Array{old, a, b}));
    EXPECT_EQ(readList(history()), (plat::Array{old, a, b}));
    EXPECT_EQ(readList(pending()), plat::Array{c});

    const auto sent = outbox();
    EXPECT_EQ(sentTexts(sent), QStringList({"111:text A", "222:text B"}));
    EXPECT_TRUE(sent[0].serviceCenter.isNull());
    const auto shown = notifications();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].alertBody, "A SMS is sent to: 111"); // the number, never the name
    EXPECT_EQ(shown[1].alertBody, "A SMS is sent to: 222");
    for (const auto& n : shown) {
        EXPECT_EQ(n.alertAction, "View Details");
        EXPECT_EQ(n.soundName, plat::UILocalNotificationDefaultSoundName);
        EXPECT_EQ(n.applicationIconBadgeNumber, -1);
    }

    const QStringList lines = passLines(log);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "savearray=" + plat::describe(plat::Array{a, b, c}));
    EXPECT_TRUE(QRegularExpression("^-?(\\d+\\.\\d{6}|nan|inf)$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], "comit tobe= " + plat::describe(plat::Array{c}) +
                            ", his = " + plat::describe(plat::Array{old, a, b}) +
                            ", oper = (\n    0,\n    1\n)");
}

TEST_F(SenderPassTest, RecordsNotDueKeepTheirPlaceAndOrder) {
    struct Case {
        const char* what;
        std::vector<double> ago; // seconds before now of each record's send time
        QStringList sent;        // numbers sent, in order
        QStringList left;        // numbers left pending, in order
    };
    // Numbers are the record's position, so what is sent and what is left reads plainly.
    const std::vector<Case> table = {
        {"B and D due", {-10, 5, -20, 5}, {"1", "3"}, {"0", "2"}},
        {"both due", {5, 5}, {"0", "1"}, {}},
        {"due to the instant is not due", {0, 0.001, -0.001}, {"1"}, {"0", "2"}},
        {"list order, not time order", {10, 1000, 100}, {"0", "1", "2"}, {}},
        {"none due", {-1, -86400}, {}, {"0", "1"}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        plat::Array list;
        for (std::size_t i = 0; i < c.ago.size(); ++i)
            list.push_back(recordDue(c.ago[i], QString::number(i), "text " + QString::number(i)));
        writeList(pending(), list);
        const plat::Array written = readList(pending()); // send times as the file holds them
        QFile::remove(history());
        QFile::remove(plat::MessageCenter::outboxPath());
        plat::Application::sharedApplication().clearPresentedNotifications();

        pass();
        QStringList sent, left, archived;
        for (const auto& e : outbox())
            sent.append(e.address);
        for (const auto& r : readList(pending()))
            left.append(recordString(r, kNumber));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(notifications().size(), std::size_t(c.sent.size()));
        if (c.sent.isEmpty()) {
            EXPECT_FALSE(QFile::exists(history())); // nothing due: no history file is made
        } else {
            for (const auto& r : readList(history()))
                archived.append(recordString(r, kNumber));
            EXPECT_EQ(archived, c.sent);
        }
        // What stays is the record as it was, element for element.
        for (const auto& r : readList(pending()))
            EXPECT_EQ(r, written[std::size_t(recordString(r, kNumber).toInt())]);
    }
}

TEST_F(SenderPassTest, AnEmptyOrMissingPendingListIsWrittenEmptyAndSendsNothing) {
    // What the pass must leave on disk: an empty list in the writer's own layout.
    const QString written = containerPath() + "/written-empty.plist";
    writeList(written, {});
    const QByteArray writtenEmpty = fileBytes(written);
    // An empty list of another layout: only a rewrite turns it into the writer's bytes.
    const QByteArray handMade = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<plist version=\"1.0\"><array>  </array></plist>\n";
    ASSERT_NE(handMade, writtenEmpty);
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "empty list" : "no file");
        QFile::remove(pending());
        if (fileExists)
            writeBytes(pending(), handMade);
        plat::LogCapture log;
        const PassResult result = pass();
        EXPECT_EQ(result.sent, 0);
        EXPECT_TRUE(result.pendingWritten);
        ASSERT_TRUE(QFile::exists(pending())) << "the pass writes the pending list file";
        EXPECT_EQ(fileBytes(pending()), writtenEmpty) << "rewritten, not left as it was";
        LoadOutcome outcome = LoadOutcome::NoFile;
        EXPECT_EQ(ListFiles::loadChangeable(pending(), &outcome), plat::Array{});
        EXPECT_EQ(outcome, LoadOutcome::Loaded);
        EXPECT_FALSE(QFile::exists(history()));
        EXPECT_TRUE(outbox().empty());
        EXPECT_TRUE(notifications().empty());
        const QStringList lines = passLines(log);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "savearray=()");
        EXPECT_EQ(lines[2], "comit tobe= (), his = (), oper = ()");
    }
}

TEST_F(SenderPassTest, AnUnreadablePendingListKeepsItsBytesAndNothingIsSent) {
    const QByteArray garbage = "<plist><array><date>2027";
    writeBytes(pending(), garbage);
    writeList(history(), {recordDue(10, "h", "old")});
    const QByteArray historyBefore = fileBytes(history());
    plat::LogCapture log;
    const PassResult result = pass();
    EXPECT_FALSE(result.pendingLoaded);
    EXPECT_EQ(fileBytes(pending()), garbage);
    EXPECT_EQ(fileBytes(history()), historyBefore);
    EXPECT_TRUE(outbox().empty());
    EXPECT_TRUE(notifications().empty());
    const QStringList lines = passLines(log);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "savearray=(null)");
    EXPECT_TRUE(lines[2].startsWith("comit tobe= (null), his = (\n")) << lines[2].toStdString();
}

// A history that cannot be read neither stops the sending nor swallows what is sent: it is set
// aside as it was, and a new one holds what went.
TEST_F(SenderPassTest, AnUnreadableHistoryIsSetAsideAndANewOneStarted) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const plat::Value due = recordDue(30, "555", "hello");
    const plat::Value later = recordDue(-30, "666", "later");
    for (const Case& c : {Case{"garbage", "not a list at all"}, Case{"empty file", ""},
                          Case{"cut short", "<?xml version=\"1.0\"?><plist><array><array>"}}) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(plat::documentDirectoryPath()).entryList(QDir::Files))
            QFile::remove(plat::documentDirectoryPath() + "/" + name);
        QFile::remove(plat::MessageCenter::outboxPath());
        plat::Application::sharedApplication().clearPresentedNotifications();
        writeBytes(history(), c.bytes);
        writeList(pending(), {due, later});
        plat::LogCapture log;
        const PassResult result = pass();
        EXPECT_EQ(result.sent, 1);
        EXPECT_EQ(sentTexts(outbox()), QStringList{"555:hello"});
        EXPECT_EQ(notifications().size(), 1u);
        EXPECT_EQ(readList(pending()), plat::Array{later});
        expectSetAside(c.bytes, plat::Array{due});
        EXPECT_TRUE(log.lines().join("\n").contains("was set aside as")) << "not in the log";
    }
}

// Lists another writer saved with a byte-order mark or in UTF-16 are sent from and kept: the
// pass writes both back in its own encoding.
TEST_F(SenderPassTest, ListsWithAByteOrderMarkOrInUtf16AreSentFrom) {
    const plat::Value old = recordDue(86400, "000", "sent yesterday");
    const plat::Value due = recordDue(30, "555", "grüße");
    const plat::Value later = recordDue(-30, "666", "later");
    writeBytes(pending(), "\xEF\xBB\xBF" + ListFiles::encode({due, later}));
    const QString history16 = QString::fromUtf8(
        ListFiles::encode({old}).replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\""));
    QByteArray bytes16("\xFF\xFE");
    bytes16.append(reinterpret_cast<const char*>(history16.utf16()), history16.size() * 2);
    writeBytes(history(), bytes16);

    const PassResult result = pass();
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(sentTexts(outbox()), QStringList{QString::fromUtf8("555:grüße")});
    EXPECT_EQ(fileBytes(pending()), ListFiles::encode({later}));
    EXPECT_EQ(fileBytes(history()), ListFiles::encode({old, due}));
}

// A back end that takes what its rule lets through, and answers after a crash as it is told.
class ScriptedTransport : public plat::MessageTransport {
public:
    std::function<bool(const QString& address)> takes = [](const QString&) { return true; };
    // Those it neither takes nor refuses: no answer came, and the message may still go.
    std::function<bool(const QString& address)> unanswers = [](const QString&) { return false; };
    std::function<void()> whileHandingOver;
    plat::SendState answer = plat::SendState::NotGone;
    bool givesReference = true; // false: nothing to keep at the hand-over, as the outbox
    QStringList* taken = nullptr;

    QString referenceOf(const QString& address) const {
        return givesReference ? "ref-" + address : QString();
    }

    QString name() const override { return "scripted"; }
    plat::SendResult send(const QString&, const QString& address, const QString&,
                          const std::function<void(const QString&)>& handedOver) override {
        if (handedOver)
            handedOver(referenceOf(address));
        if (whileHandingOver)
            whileHandingOver();
        if (unanswers(address))
            return {false, "no answer", referenceOf(address), true};
        if (!takes(address))
            return {false, "no signal", QString()};
        if (taken)
            taken->append(address);
        return {true, QString(), QString()};
    }
    // Knows a message only by the reference it gave at the hand-over.
    plat::SendState stateOf(const QString&, const QString& reference) override {
        return reference == referenceOf("222") ? answer : plat::SendState::NotGone;
    }
    bool discard(const QString& reference) override {
        if (discarded)
            discarded->append(reference);
        return true;
    }
    QStringList* discarded = nullptr;
};

class TransportTest : public SenderPassTest {
protected:
    void TearDown() override {
        plat::MessageCenter::sharedMessageCenter().setTransport(nullptr);
        SenderPassTest::TearDown();
    }
    ScriptedTransport& use() {
        auto t = std::make_unique<ScriptedTransport>();
        ScriptedTransport& ref = *t;
        ref.taken = &taken;
        ref.discarded = &discarded;
        plat::MessageCenter::sharedMessageCenter().setTransport(std::move(t));
        return ref;
    }
    // A pass in a child process, through a transport arranged so, that ends at the given
    // hand-over (from 1). True when it ended there.
    bool passKilledAtHandOver(int handOver,
                              const std::function<void(ScriptedTransport&)>& arrange) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ScriptedTransport& dying = use();
            arrange(dying);
            int handOvers = 0;
            dying.whileHandingOver = [&handOvers, handOver] {
                if (++handOvers == handOver)
                    ::_exit(0);
            };
            pass();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // A round of a table afresh: these pending, no history, no unanswered sends, nothing sent,
    // taken back or announced yet.
    void beginRound(const plat::Array& pendingBefore) {
        writeList(pending(), pendingBefore);
        QFile::remove(history());
        QFile::remove(plat::Container::path() + "/Journal/unanswered.jsonl");
        taken.clear();
        discarded.clear();
        plat::Application::sharedApplication().clearPresentedNotifications();
    }
    // How a round ended. The killed pass announced its first message in its own process; each
    // other message that went is announced once here.
    void expectRoundEnded(const QStringList& takenAfter, const QStringList& discardedAfter,
                          const plat::Array& pendingAfter, const plat::Array& historyAfter) {
        EXPECT_EQ(taken, takenAfter);
        EXPECT_EQ(discarded, discardedAfter);
        EXPECT_EQ(readList(pending()), pendingAfter);
        EXPECT_EQ(readList(history()), historyAfter);
        EXPECT_EQ(notifications().size(), historyAfter.size() - 1);
    }
    QStringList taken;
    QStringList discarded; // what was taken back before it was sent again
};

TEST_F(TransportTest, ASendTheCentreRefusesIsNotAnnouncedAndStaysPendingUntilItGoes) {
    const plat::Value old = recordDue(86400, "000", "sent yesterday");
    const plat::Value a = recordDue(120, "111", "text A");
    const plat::Value b = recordDue(60, "222", "text B");
    writeList(pending(), {a, b});
    writeList(history(), {old});
    ScriptedTransport& t = use();
    t.takes = [](const QString& address) { return address != "222"; };
    plat::LogCapture log;
    const PassResult first = pass();
    EXPECT_EQ(first.sent, 1);
    EXPECT_EQ(first.kept, 1);
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].alertBody, "A SMS is sent to: 111");
    EXPECT_EQ(readList(pending()), plat::Array{b});
    EXPECT_EQ(readList(history()), (plat::Array{old, a}));
    EXPECT_TRUE(log.lines().join("\n").contains(
        "error: the message to 222 is not sent: no signal; it stays pending"));

    t.takes = [](const QString&) { return true; };
    EXPECT_EQ(pass().sent, 1);
    EXPECT_EQ(taken, QStringList({"111", "222"}));
    EXPECT_EQ(readList(pending()), plat::Array{});
    EXPECT_EQ(readList(history()), (plat::Array{old, a, b}));
}

// A pass that ends in the middle of a hand-over: the next asks the centre. Gone: it stands in
// the history once, leaves the pending list and is announced then; not gone: it is sent again.
// The centre cannot tell: one handed over under a reference may still go, so it is held back
// (as a send without answer); one never handed over is sent again.
TEST_F(TransportTest, APassCutShortInAHandOverIsSettledByWhatTheCentreSays) {
    const plat::Value a = recordDue(120, "111", "text A");
    const plat::Value b = recordDue(60, "222", "text B");
    const struct {
        plat::SendState answer;
        bool givesReference;
        QStringList takenAfter; // after the killed pass took 111
        QStringList discardedAfter;
        plat::Array pendingAfter;
        plat::Array historyAfter;
    } cases[] = {
        {plat::SendState::Gone, true, {}, {}, {}, {a, b}},
        {plat::SendState::NotGone, true, {"222"}, {"ref-222"}, {}, {a, b}},
        {plat::SendState::Unknown, true, {}, {}, {b}, {a}},
        {plat::SendState::Unknown, false, {"222"}, {}, {}, {a, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.answer) << " reference " << c.givesReference);
        beginRound({a, b});
        // The process ends while 222 is handed over.
        ASSERT_TRUE(passKilledAtHandOver(
            2, [&c](ScriptedTransport& dying) { dying.givesReference = c.givesReference; }));

        ScriptedTransport& t = use();
        t.answer = c.answer;
        t.givesReference = c.givesReference;
        pass();
        expectRoundEnded(c.takenAfter, c.discardedAfter, c.pendingAfter, c.historyAfter);
    }
}

// A send handed over when the program ended, that the centre cannot tell about then, waits as a
// send without answer does: held back while the centre still cannot tell, settled once when it
// can, taken back and sent again when it did not go or the wait is over.
TEST_F(TransportTest, AHandOverCutShortThatTheCentreCannotTellAboutWaitsForWordOfIt) {
    const plat::Value a = recordDue(120, "111", "text A");
    const plat::Value b = recordDue(60, "222", "text B");
    const struct {
        plat::SendState later;
        double minutesLater;
        QStringList takenAfter;
        QStringList discardedAfter;
        plat::Array pendingAfter;
        plat::Array historyAfter;
    } cases[] = {
        {plat::SendState::Unknown, 9, {}, {}, {b}, {a}},
        {plat::SendState::Unknown, 11, {"222"}, {"ref-222"}, {}, {a, b}},
        {plat::SendState::Gone, 1, {}, {}, {}, {a, b}},
        {plat::SendState::NotGone, 1, {"222"}, {"ref-222"}, {}, {a, b}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.later) << " after " << c.minutesLater);
        plat::Clock::freeze(kNow);
        beginRound({a, b});
        ASSERT_TRUE(passKilledAtHandOver(2, [](ScriptedTransport&) {}));

        ScriptedTransport& t = use();
        t.answer = plat::SendState::Unknown;
        {
            plat::LogCapture log;
            const PassResult held = pass();
            EXPECT_EQ(held.kept, 1);
            EXPECT_TRUE(log.lines().join("\n").contains(
                "went before the program ended; it is not sent again until it can, or for 10 "
                "minutes"));
        }
        const std::vector<SendJournal::Unanswered> kept = SendJournal::unanswered();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].reference, "ref-222");
        EXPECT_TRUE(taken.isEmpty());

        t.answer = c.later;
        plat::Clock::freeze(kNow.addingTimeInterval(c.minutesLater * 60));
        pass();
        pass(); // settled once: a further pass changes nothing
        expectRoundEnded(c.takenAfter, c.discardedAfter, c.pendingAfter, c.historyAfter);
    }
}

// A pass killed after one of its sends got no answer: the next pass settles what the killed one
// had sent, and then asks after the unanswered send. Gone: it stands in the history once and is
// announced; not gone: it is sent again; the centre cannot tell yet: it is held back.
TEST_F(TransportTest, ASendWithoutAnswerOutlivesAPassCutShortAfterIt) {
    const plat::Value a = recordDue(180, "111", "text A");
    const plat::Value b = recordDue(120, "222", "text B");
    const plat::Value c = recordDue(60, "333", "text C");
    const struct {
        plat::SendState answer;
        QStringList takenAfter;
        plat::Array pendingAfter;
        plat::Array historyAfter;
        QStringList discardedAfter;
    } cases[] = {
        {plat::SendState::Gone, {"333"}, {}, {a, b, c}, {"ref-333"}},
        {plat::SendState::NotGone, {"222", "333"}, {}, {a, b, c}, {"ref-333", "ref-222"}},
        {plat::SendState::Unknown, {"333"}, {b}, {a, c}, {"ref-333"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.answer));
        beginRound({a, b, c});
        // 222 gets no answer; the process ends while 333 is handed over.
        ASSERT_TRUE(passKilledAtHandOver(3, [](ScriptedTransport& dying) {
            dying.unanswers = [](const QString& address) { return address == "222"; };
        }));

        ScriptedTransport& t = use();
        t.answer = k.answer;
        pass();
        expectRoundEnded(k.takenAfter, k.discardedAfter, k.pendingAfter, k.historyAfter);
    }
}

// A history kept through a symbolic link still takes what is sent; the link becomes the file, as
// any rewrite of a list file makes it, and what it pointed at is left as it was.
TEST_F(SenderPassTest, AHistoryThatIsALinkBecomesAFileHoldingWhatWasSent) {
    const plat::Value old = recordDue(86400, "000", "sent yesterday");
    const plat::Value due = recordDue(30, "555", "hello");
    const QString target = documents() + "/elsewhere.plist";
    writeList(target, {old});
    const QByteArray targetBefore = fileBytes(target);
    ASSERT_TRUE(QFile::link(target, history()));
    writeList(pending(), {due});
    EXPECT_EQ(pass().sent, 1);
    EXPECT_FALSE(QFileInfo(history()).isSymLink());
    EXPECT_EQ(readList(history()), (plat::Array{old, due}));
    EXPECT_EQ(fileBytes(target), targetBefore);
}

TEST_F(SenderPassTest, EmptyNumberAndEmptyTextAreStillSent) {
    writeList(pending(), {recordDue(5, "", "no number"), recordDue(5, "777", "")});
    pass();
    const auto sent = outbox();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].address, "");
    EXPECT_EQ(sent[0].text, "no number");
    EXPECT_EQ(sent[1].address, "777");
    EXPECT_EQ(sent[1].text, "");
    ASSERT_EQ(notifications().size(), 2u);
    EXPECT_EQ(notifications()[0].alertBody, "A SMS is sent to: ");
}

TEST_F(SenderPassTest, RecordsOfAnotherShapeAreKeptAsTheyAreAndNeverSent) {
    const plat::Value date{kNow.addingTimeInterval(-600)};
    const plat::Array odd = {
        plat::Value(plat::Array{date, "1", "name only"}),                 // an element short
        plat::Value(plat::Array{date, 5551234, "", "number as integer"}), // another type
        plat::Value(plat::Array{"yesterday", "3", "", "time as text"}),
        plat::Value("not a record"),
        plat::Value(plat::Dictionary{{"number", plat::Value("5")}}),
    };
    plat::Array list;
    for (const auto& r : odd) {
        list.push_back(r);
        list.push_back(recordDue(600, "ok", "sendable"));
    }
    writeList(pending(), list);
    const PassResult result = pass();
    EXPECT_EQ(result.sent, int(odd.size()));
    EXPECT_EQ(readList(pending()), odd);
    for (const auto& e : outbox())
        EXPECT_EQ(e.address, "ok");
}

TEST_F(SenderPassTest, TheNotificationIsLocalized) {
    {
        testing_support::ScopedEnv all("LC_ALL", QByteArray("de_DE.UTF-8"));
        plat::Bundle::mainBundle().reload();
        writeList(pending(), {recordDue(5, "+49 170 1", "Hallo")});
        pass();
    }
    // Once the locale is back, before the assertions, so no test after this one reads German.
    plat::Bundle::mainBundle().reload();
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].alertBody, "Eine SMS wurde gesendet an: +49 170 1");
    EXPECT_EQ(notifications()[0].alertAction, "Details anzeigen");
}

TEST_F(SenderPassTest, ThePollingLoopsTextsComeThroughOptions) {
    writeList(pending(), {recordDue(5, "1", "a"), recordDue(-5, "2", "b")});
    SenderPass::Options options;
    QStringList between;
    options.beforeSend = [&](const plat::Value& r) { between.append(recordString(r, kText)); };
    options.notificationBody = [](const plat::Value&) {
        return QString("A SMS is sent by Velloro SMS.");
    };
    options.commitFormat = "had comit tobe= %@, his = %@, oper = %@";
    plat::LogCapture log;
    SenderPass::run(pending(), history(), options);
    EXPECT_EQ(between, QStringList{"a"});
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].alertBody, "A SMS is sent by Velloro SMS.");
    EXPECT_EQ(notifications()[0].applicationIconBadgeNumber, -1);
    EXPECT_TRUE(passLines(log).last().startsWith("had comit tobe= (\n"));
}

TEST_F(SenderPassTest, DueTestTable) {
    const plat::Value date{kNow};
    struct Case {
        const char* what;
        plat::Value record;
        plat::Date now;
        bool due;
    };
    const std::vector<Case> cases = {
        {"a second late", plat::Value(plat::Array{date, "1", "", ""}), kNow.addingTimeInterval(1),
         true},
        {"a microsecond late", plat::Value(plat::Array{date, "1", "", ""}),
         kNow.addingTimeInterval(1e-6), true},
        {"to the instant", plat::Value(plat::Array{date, "1", "", ""}), kNow, false},
        {"early", plat::Value(plat::Array{date, "1", "", ""}), kNow.addingTimeInterval(-1), false},
        {"now is no date", plat::Value(plat::Array{date, "1", "", ""}), plat::Date(), false},
        {"send time no date", plat::Value(plat::Array{plat::Value(plat::Date()), "1", "", ""}),
         kNow, false},
        {"short record", plat::Value(plat::Array{date, "1"}), kNow.addingTimeInterval(60), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SenderPass::isDue(c.record, c.now), c.due) << c.what;
}

// The two owners of the pass, the delegate and the list screen, each run it through their own
// handler over their own path operations: the files, sends and notifications are the same.
TEST_F(SenderPassTest, BothOwnersPathsGiveTheSameFilesSendsAndNotifications) {
    auto delegate = std::make_shared<Velloro_SMSAppDelegate>();
    auto screen = std::make_shared<Velloro_SMSViewController>();
    struct Owner {
        const char* name;
        std::function<QString()> pendingPath, historyPath;
        std::function<void()> handler;
    };
    const Owner owners[] = {
        {"backgroundHandler", [&] { return delegate->dataFilePathIndelegate(); },
         [&] { return delegate->historydataFilePath(); }, [&] { delegate->backgroundHandler(); }},
        {"backgroundHandlerInfsc", [&] { return screen->dataFilePathInvelloroctler(); },
         [&] { return screen->dataHistory(); }, [&] { screen->backgroundHandlerInfsc(); }},
    };
    const plat::Array list = {recordDue(5, "1", "a"), recordDue(-5, "2", "b"),
                              recordDue(50, "3", "c")};
    struct Outcome {
        QByteArray pendingBytes, historyBytes;
        QStringList sent, bodies;
    };
    std::vector<Outcome> outcomes;
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        QTemporaryDir container;
        plat::Container::setPath(container.path());
        plat::Application::sharedApplication().clearPresentedNotifications();
        ASSERT_EQ(owner.pendingPath(), container.path() + "/Documents/toBeSent.plist");
        ASSERT_EQ(owner.historyPath(), container.path() + "/Documents/historySent.plist");
        writeList(owner.pendingPath(), list);
        owner.handler();
        Outcome o{fileBytes(owner.pendingPath()),
                  fileBytes(owner.historyPath()),
                  sentTexts(outbox()),
                  {}};
        for (const auto& n : notifications())
            o.bodies.append(n.alertBody + "|" + n.alertAction);
        EXPECT_EQ(readList(owner.pendingPath()), plat::Array{list[1]}) << "the pass ran";
        outcomes.push_back(o);
    }
    plat::Container::setPath(containerPath());
    EXPECT_EQ(outcomes[0].pendingBytes, outcomes[1].pendingBytes);
    EXPECT_EQ(outcomes[0].historyBytes, outcomes[1].historyBytes);
    EXPECT_EQ(outcomes[0].sent, outcomes[1].sent);
    EXPECT_EQ(outcomes[0].bodies, outcomes[1].bodies);
    EXPECT_EQ(outcomes[0].sent, QStringList({"1:a", "3:c"}));
    EXPECT_EQ(outcomes[0].bodies, QStringList({"A SMS is sent to: 1|View Details",
                                               "A SMS is sent to: 3|View Details"}));
}

// A message is announced once it has gone: when each notification is presented, the outbox
// already holds that message's send.
TEST_F(SenderPassTest, EachNotificationComesAfterItsSend) {
    struct RecordingHost : PassHost {
        PassHost* next = nullptr;
        QStringList bodies;
        std::vector<QStringList> outboxAtNotification;
        void presentNotification(const QString& body) override {
            bodies << body;
            outboxAtNotification.push_back(sentTexts(plat::MessageCenter::readOutbox()));
            if (next)
                next->presentNotification(body);
        }
        double backgroundTimeRemaining() const override {
            return next ? next->backgroundTimeRemaining() : 0;
        }
    } host;
    host.next = passHost();
    setPassHost(&host);
    writeList(pending(), {recordDue(30, "111", "first"), recordDue(-30, "999", "later"),
                          recordDue(20, "222", "second")});
    const PassResult result = pass();
    setPassHost(host.next);
    EXPECT_EQ(result.sent, 2);
    EXPECT_EQ(host.bodies, QStringList({"A SMS is sent to: 111", "A SMS is sent to: 222"}));
    ASSERT_EQ(host.outboxAtNotification.size(), 2u);
    EXPECT_EQ(host.outboxAtNotification[0], QStringList({"111:first"}));
    EXPECT_EQ(host.outboxAtNotification[1], QStringList({"111:first", "222:second"}));
}

// A writer on the main thread (the editor's save) and passes on a worker thread hold the list
// lock, so no change is lost and no record is sent twice however they interleave.
TEST_F(SenderPassTest, PassesOnAWorkerAndWritersOnTheMainThreadNeverLoseAChange) {
    constexpr int kSaves = 25;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        while (!done.load())
            SenderPass::run(pending(), history());
        SenderPass::run(pending(), history());
    });
    for (int i = 0; i < kSaves; ++i) {
        std::lock_guard guard(ListFiles::lock());
        std::optional<plat::Array> list = ListFiles::loadChangeable(pending());
        ASSERT_TRUE(list);
        list->push_back(recordDue(1, QString::number(i), "save " + QString::number(i)));
        ASSERT_TRUE(ListFiles::rewrite(pending(), *list));
    }
    done = true;
    worker.join();
    EXPECT_EQ(readList(pending()), plat::Array{});
    QStringList archived;
    for (const auto& r : readList(history()))
        archived.append(recordString(r, kNumber));
    QStringList expected;
    for (int i = 0; i < kSaves; ++i)
        expected.append(QString::number(i));
    EXPECT_EQ(archived, expected);
    EXPECT_EQ(outbox().size(), std::size_t(kSaves));
}

} // namespace
