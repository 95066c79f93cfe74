// The message centre cannot take a message: its outbox a folder, its folder a file, read-only,
// full at several fill levels, a write cut short. Nothing is announced, the record stays
// pending, the log says why, the outbox keeps whole lines only, and once the fault is gone the
// message goes out once.
#include "FaultsSupport.h"

#include "messages/SenderPass.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace faults_test;

namespace {

constexpr long long kPage = 4096;

QString telephony() {
    return plat::Container::path() + "/Telephony";
}

// Sends from earlier filling the outbox to exactly this many bytes, whole lines each.
void fillOutbox(long long size) {
    QByteArray bytes;
    for (int n = 0; bytes.size() < size; ++n) {
        const QByteArray head =
            "{\"time\":\"2027-03-01T00:00:00Z\",\"address\":\"earlier\",\"text\":\"";
        const QByteArray end = "\",\"id\":\"earlier-" + QByteArray::number(n) + "\"}\n";
        const long long left = size - bytes.size() - head.size() - end.size();
        // Lines of about 300 bytes, the last two shared out to measure.
        const long long pad = left < 600 ? (left > 300 ? left / 2 : left) : 300;
        bytes += head + QByteArray(int(std::max(pad, 0ll)), 'x') + end;
    }
    QDir().mkpath(telephony());
    writeBytes(plat::MessageCenter::outboxPath(), bytes);
    ASSERT_EQ(fileBytes(plat::MessageCenter::outboxPath()).size(), size);
}

// Whole JSON objects, one per line, and the count of them; -1 when one is not.
int wholeLines() {
    QFile f(plat::MessageCenter::outboxPath());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int lines = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (!line.endsWith('\n') || QJsonDocument::fromJson(line).object().isEmpty())
            return -1;
        ++lines;
    }
    return lines;
}

// A fault in place until lifted.
struct Fault {
    std::function<void()> lift;
    QString reason; // what the log names, when it is not the case's
};

// The process may write no byte past this size, and is told so by a failed write, not a
// signal: the write that crosses it is cut short.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

struct Case {
    const char* name;
    const char* reason; // in the log line of each message kept back
    bool needsMounts;
    // Brings the fault on; the returned fault lifts it. Empty lift: could not be made.
    std::function<Fault(const QString& container, QString* why)> make;
};

// A full disk under the outbox, which was filled to `size` bytes: a line that fits in its last
// block still goes; one that needs a block more is cut short or refused. Where no file system can
// be mounted, the same limit is set by the largest file the process may write.
Case fullDisk(const char* name, long long outboxSize) {
    return Case{name, "No space left on device", false, [outboxSize](const QString&, QString* why) {
                    QDir().mkpath(telephony());
                    if (!whyMountsAreUnavailable().isEmpty()) {
                        fillOutbox(outboxSize);
                        const long long block = (outboxSize + kPage - 1) / kPage * kPage;
                        auto limit = std::make_shared<FileSizeLimit>(rlim_t(block));
                        return Fault{[limit]() mutable { limit.reset(); }, "File too large"};
                    }
                    auto disk = std::shared_ptr<Mount>(Mount::tmpfs(telephony(), 16 * kPage, why));
                    if (!disk)
                        return Fault{};
                    fillOutbox(outboxSize);
                    auto filler = std::make_shared<DiskFiller>(telephony());
                    if (!filler->fill()) {
                        *why = "the outbox's disk could not be filled";
                        return Fault{};
                    }
                    return Fault{[disk, filler] { filler->release(); }, QString()};
                }};
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"OutboxIsAFolder", "Is a directory", false,
         [](const QString&, QString*) {
             QDir().mkpath(plat::MessageCenter::outboxPath());
             return Fault{[] { QDir(plat::MessageCenter::outboxPath()).removeRecursively(); },
                          QString()};
         }},
        {"TelephonyIsAFile", "Not a directory", false,
         [](const QString&, QString*) {
             writeBytes(telephony(), "not a folder");
             return Fault{[] { QFile::remove(telephony()); }, QString()};
         }},
        {"OutboxIsALinkOutOfTheContainer", "Too many levels of symbolic links", false,
         [](const QString& container, QString*) {
             QDir().mkpath(telephony());
             const QString outside = container + "-outside.jsonl";
             QFile::link(outside, plat::MessageCenter::outboxPath());
             return Fault{[outside] {
                              EXPECT_FALSE(QFile::exists(outside)) << "a line was written outside";
                              QFile::remove(plat::MessageCenter::outboxPath());
                          },
                          QString()};
         }},
        {"TelephonyReadOnly", "Read-only file system", true,
         [](const QString&, QString* why) {
             fillOutbox(1000);
             if (!whyMountsAreUnavailable().isEmpty()) { // not root: the folder's mode does it
                 ::chmod(QFile::encodeName(telephony()).constData(), 0500);
                 return Fault{[] { ::chmod(QFile::encodeName(telephony()).constData(), 0700); },
                              "Permission denied"};
             }
             auto mount = std::shared_ptr<Mount>(Mount::readOnly(telephony(), why));
             if (!mount)
                 return Fault{};
             return Fault{[mount]() mutable { mount.reset(); }, QString()};
         }},
        fullDisk("FullOnABlockBoundary", 2 * kPage),
        fullDisk("FullWithOneByteLeft", 2 * kPage - 1),
        fullDisk("FullWithHalfALineLeft", 2 * kPage - 70),
        {"WriteCutShort", "File too large", false,
         [](const QString&, QString*) {
             // The outbox larger than every other file, so that only its line meets the limit.
             fillOutbox(64 * 1024);
             auto limit = std::make_shared<FileSizeLimit>(64 * 1024 + 25);
             return Fault{[limit]() mutable { limit.reset(); }, QString()};
         }},
    };
    return table;
}

class TelephonyFaultTest : public FaultsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(TelephonyFaultTest, NothingIsAnnouncedTheRecordStaysAndGoesOnceTheFaultIsGone) {
    const Case& c = cases()[GetParam()];
    // Root writes a folder whatever its mode: without a read-only mount there is no such fault.
    if (c.needsMounts && !whyMountsAreUnavailable().isEmpty() && ::geteuid() == 0)
        GTEST_SKIP() << whyMountsAreUnavailable().toStdString();
    const plat::Value old = recordDue(86400, "000", "sent yesterday");
    const plat::Value a = recordDue(120, "111", "text A");
    const plat::Value waiting = recordDue(-60, "222", "not yet");
    const plat::Value b = recordDue(60, "333", "text B");
    writeList(pending(), {a, waiting, b});
    writeList(history(), {old});
    const QByteArray historyBefore = fileBytes(history());

    QString why;
    Fault fault = c.make(containerPath(), &why);
    ASSERT_TRUE(fault.lift) << why.toStdString();
    const int linesBefore = wholeLines();
    {
        plat::LogCapture log;
        const messages::PassResult r = messages::SenderPass::run(pending(), history());
        EXPECT_EQ(r.sent, 0);
        EXPECT_EQ(r.kept, 2);
        int named = 0;
        for (const QString& line : log.lines())
            named += line.startsWith("error: the message to ") && line.contains("is not sent") &&
                     line.contains(fault.reason.isEmpty() ? QString(c.reason) : fault.reason) &&
                     line.contains("stays pending");
        EXPECT_EQ(named, 2) << "each message kept back, with the reason, in the log:\n"
                            << log.lines().join("\n").toStdString();
    }
    EXPECT_TRUE(plat::Application::sharedApplication().presentedNotifications().empty());
    EXPECT_EQ(readList(pending()), (plat::Array{a, waiting, b}));
    EXPECT_EQ(fileBytes(history()), historyBefore);
    EXPECT_EQ(wholeLines(), linesBefore) << "a line was torn, or a send was recorded";

    fault.lift();
    const messages::PassResult after = messages::SenderPass::run(pending(), history());
    messages::SenderPass::run(pending(), history());
    EXPECT_EQ(after.sent, 2);
    std::map<QString, int> sent = sendsPerNumber();
    sent.erase("earlier");
    EXPECT_EQ(sent, (std::map<QString, int>{{"111", 1}, {"333", 1}}));
    EXPECT_GE(wholeLines(), 2);
    EXPECT_EQ(plat::Application::sharedApplication().presentedNotifications().size(), 2u);
    EXPECT_EQ(readList(pending()), plat::Array{waiting});
    EXPECT_EQ(readList(history()), (plat::Array{old, a, b}));
}

INSTANTIATE_TEST_SUITE_P(Faults, TelephonyFaultTest, ::testing::Range<std::size_t>(0, 8),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                             return std::string(cases()[row.param].name);
                         });

} // namespace
