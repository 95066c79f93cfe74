#include "DiskFault.h"

#include "messages/SenderPass.h"

#include <QDir>

#include <algorithm>

using namespace faults_test;

namespace {

constexpr long long kBlock = 4096;

// Due messages among many that wait, so that the pending list is several times the size of the
// history: with a few blocks free, the history takes a record while the pending list cannot be
// rewritten without it.
struct Lists {
    plat::Array pending;
    plat::Array history;
    plat::Array due;
    plat::Array waiting;
};

Lists makeLists() {
    Lists l;
    l.history = {recordDue(86400, "000", "sent yesterday")};
    for (int i = 0; i < 36; ++i) {
        const bool due = i % 6 == 1;
        const QString number = (due ? "d" : "w") + QString::number(i);
        const plat::Value r =
            recordDue(due ? 60.0 * (i + 1) : -3600.0 * (i + 1), number,
                      QString(due ? 1500 : 1000, QChar(u'a' + i % 26)) + " " + number);
        l.pending.push_back(r);
        (due ? l.due : l.waiting).push_back(r);
    }
    return l;
}

int countOf(const plat::Array& list, const plat::Value& record) {
    return int(std::count(list.begin(), list.end(), record));
}

class DiskFaultSenderTest : public DiskFaultTest {};

// Ten passes while Documents takes no write, or on a disk with a varying few blocks free, then
// passes with room: every due message goes out exactly once and is announced once, and every
// record stands in one of the two files.
TEST_P(DiskFaultSenderTest, TenPassesSendNoMessageTwiceAndLoseNoRecord) {
    const Lists lists = makeLists();
    writeList(pending(), lists.pending);
    writeList(history(), lists.history);
    const QByteArray pendingBefore = fileBytes(pending());
    const QByteArray historyBefore = fileBytes(history());

    // Blocks left free before each pass: none, then a few, in the span where the history can
    // be rewritten and the pending list cannot, then room for everything.
    const int freeBlocks[] = {0, 1, 2, 3, 4, 5, 6, 3, 8, 4};
    int sentInFault = 0;
    for (int pass = 0; pass < 10; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        ASSERT_TRUE(fault->apply(freeBlocks[pass] * kBlock));
        const messages::PassResult r = messages::SenderPass::run(pending(), history());
        sentInFault += r.sent;
        for (const auto& [number, times] : sendsPerNumber())
            ASSERT_EQ(times, 1) << number.toStdString() << " was sent twice";
    }
    if (fault->kind() == DiskFaultKind::ReadOnly) {
        EXPECT_EQ(sentInFault, 0);
        EXPECT_EQ(fileBytes(pending()), pendingBefore);
        EXPECT_EQ(fileBytes(history()), historyBefore);
    }

    fault->lift();
    messages::SenderPass::run(pending(), history());
    messages::SenderPass::run(pending(), history());

    std::map<QString, int> expected;
    for (const plat::Value& r : lists.due)
        expected[messages::recordString(r, messages::kNumber)] = 1;
    EXPECT_EQ(sendsPerNumber(), expected);
    EXPECT_EQ(plat::Application::sharedApplication().presentedNotifications().size(),
              lists.due.size())
        << "a message was announced that did not go out, or the other way round";

    const std::optional<plat::Array> pendingAfter = readList(pending());
    const std::optional<plat::Array> historyAfter = readList(history());
    ASSERT_TRUE(pendingAfter);
    ASSERT_TRUE(historyAfter);
    EXPECT_EQ(*pendingAfter, lists.waiting);
    ASSERT_FALSE(historyAfter->empty());
    EXPECT_EQ(historyAfter->front(), lists.history.front());
    for (const plat::Value& r : lists.due)
        EXPECT_GE(countOf(*historyAfter, r), 1)
            << messages::recordString(r, messages::kNumber).toStdString() << " is lost";
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"historySent.plist", "toBeSent.plist"}))
        << "a failed rewrite left its temporary file";
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultSenderTest,
                         ::testing::Values(DiskFaultKind::FullDisk, DiskFaultKind::ReadOnly),
                         faultName);

} // namespace
