/*
 * Seeds a temporary file with known bytes, passes an open descriptor on it to
 * plat::replaceContents and reads the file back by its path, once for each row of a table. Each
 * row gets a file of its own, named after the row. The modification time taken before the call
 * matters only where the old and new bytes are equal.
 */
#include "platform/foundation/WriteAll.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A small file rewritten in place ends up holding exactly the new bytes, whatever it held
// before: longer, shorter, nothing, or the same (then it is not written at all).
TEST(ReplaceContents, LeavesExactlyTheNewBytes) {
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"empty file", "", "12345\n"},
        {"longer before", "4242424242\nvelloro-sms\nhost\n", "12345\n"},
        {"shorter before", "7\n", "1234567\n"},
        {"same length", "54321\n", "12345\n"},
        {"same bytes", "12345\n", "12345\n"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile seed(path);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(c.before);
        // The close flushes QFile's buffer, so the time read next already counts the seed's last
        // write.
        seed.close();
        struct stat was {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);

        // Opened without O_TRUNC, so the old bytes are still there when the call begins: "12345\n"
        // must replace a longer text without leaving its tail.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(plat::replaceContents(fd, c.after));
        ::close(fd);

        QFile check(path);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), c.after);
        if (c.before == c.after) {
            struct stat now {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
            // Both parts of the time are compared, as a rewrite so soon after the seed could fall
            // within the same second.
            EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
            EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec) << "written though unchanged";
        }
    }
}

} // namespace
