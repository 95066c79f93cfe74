#include "MessagesTestSupport.h"

#include "messages/SenderPass.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QTextStream>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace messages;
using namespace messages_test;

namespace {

constexpr int kPasses = 3;
constexpr int kCannotDrop = 77;

struct Report {
    int sent = 0, kept = 0, notifications = 0, notSentErrors = 0;
    bool skipped = false;
    QString why;
};

bool canCreateIn(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + "/.probe");
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

// Several passes over lists in a folder this user cannot write.
Report passesWithoutWriteAccess(const QString& pendingPath, const QString& historyPath,
                                const QString& documents) {
    Report r;
    if (canCreateIn(documents)) {
        r.skipped = true;
        r.why = "this user can still write the folder";
        return r;
    }
    plat::LogCapture log;
    for (int i = 0; i < kPasses; ++i) {
        const PassResult result = SenderPass::run(pendingPath, historyPath);
        r.sent += result.sent;
        r.kept += result.kept;
    }
    r.notifications = int(plat::Application::sharedApplication().presentedNotifications().size());
    for (const QString& line : log.lines())
        r.notSentErrors +=
            line.startsWith("error: the message to ") && line.contains("is not sent");
    return r;
}

// As the current user when it is not root; as root (CI), in a child that becomes "nobody",
// since root writes any folder whatever its permissions say.
Report runAsUserWhoCannotWrite(const QString& pendingPath, const QString& historyPath,
                               const QString& documents) {
    if (::geteuid() != 0)
        return passesWithoutWriteAccess(pendingPath, historyPath, documents);

    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return Report{0, 0, 0, 0, true, "there is no user \"nobody\" to run as"};
    int fds[2];
    if (::pipe(fds) != 0)
        return Report{0, 0, 0, 0, true, "no pipe"};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
            ::setuid(nobody->pw_uid) != 0)
            ::_exit(kCannotDrop);
        const Report r = passesWithoutWriteAccess(pendingPath, historyPath, documents);
        if (r.skipped)
            ::_exit(kCannotDrop);
        const QByteArray line = QString("%1 %2 %3 %4\n")
                                    .arg(r.sent)
                                    .arg(r.kept)
                                    .arg(r.notifications)
                                    .arg(r.notSentErrors)
                                    .toLatin1();
        (void)!::write(fds[1], line.constData(), std::size_t(line.size()));
        ::_exit(0); // no exit handlers: they belong to the parent
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop)
        return Report{0, 0, 0, 0, true, "cannot run as a user without write access here"};
    Report r;
    const QList<QByteArray> fields = out.trimmed().split(' ');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || fields.size() != 4) {
        r.why = "the child failed: " + QString::fromLatin1(out);
        r.sent = -1;
        return r;
    }
    r.sent = fields[0].toInt();
    r.kept = fields[1].toInt();
    r.notifications = fields[2].toInt();
    r.notSentErrors = fields[3].toInt();
    return r;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class UnwritableFolderTest : public MessagesTest {};

TEST_F(UnwritableFolderTest, NothingIsSentTwiceAndNothingIsLost) {
    const plat::Value a = recordDue(120, "111", "text A");
    const plat::Value b = recordDue(60, "222", "text B");
    const plat::Value c = recordDue(-60, "333", "text C");
    const plat::Value old = recordDue(86400, "000", "sent yesterday");
    struct Case {
        const char* what;
        bool historyReadable;
    };
    for (const Case& k :
         {Case{"sent history loaded", true}, Case{"sent history unreadable", false}}) {
        SCOPED_TRACE(k.what);
        QTemporaryDir container;
        plat::Container::setPath(container.path());
        plat::Application::sharedApplication().clearPresentedNotifications();
        const QString docs = plat::documentDirectoryPath();
        writeList(pending(), {a, b, c});
        if (k.historyReadable)
            writeList(history(), {old});
        else
            writeBytes(history(), "this is no list");
        const QByteArray pendingBefore = fileBytes(pending());
        const QByteArray historyBefore = fileBytes(history());

        // The sends themselves can go out: only the lists' folder is closed.
        const QString telephony = plat::Container::subdirectory("Telephony");
        setMode(container.path(), 0755);
        setMode(telephony, 0777);
        setMode(pending(), 0644);
        setMode(history(), 0644);
        setMode(docs, 0555);
        const Report r = runAsUserWhoCannotWrite(pending(), history(), docs);
        setMode(docs, 0700);
        setMode(container.path(), 0700);
        if (r.skipped) {
            plat::Container::setPath(containerPath());
            GTEST_SKIP() << "skipped: " << r.why.toStdString();
        }
        ASSERT_GE(r.sent, 0) << r.why.toStdString();

        EXPECT_EQ(r.sent, 0);
        EXPECT_EQ(r.kept, 2 * kPasses);
        EXPECT_EQ(r.notifications, 0);
        EXPECT_EQ(r.notSentErrors, 2 * kPasses); // each held-back message is named in the log
        EXPECT_TRUE(outbox().empty());
        EXPECT_EQ(fileBytes(pending()), pendingBefore);
        EXPECT_EQ(fileBytes(history()), historyBefore);

        // Once the folder can be written again, each message goes out exactly once.
        const PassResult after = SenderPass::run(pending(), history());
        EXPECT_EQ(after.sent, 2);
        SenderPass::run(pending(), history());
        QStringList sent;
        for (const auto& e : outbox())
            sent.append(e.address);
        EXPECT_EQ(sent, QStringList({"111", "222"}));
        EXPECT_EQ(readList(pending()), plat::Array{c});
        if (k.historyReadable)
            EXPECT_EQ(readList(history()), (plat::Array{old, a, b}));
        else
            expectSetAside(historyBefore, plat::Array{a, b});
    }
    plat::Container::setPath(containerPath());
}

} // namespace
