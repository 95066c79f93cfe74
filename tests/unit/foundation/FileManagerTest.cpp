/*
 * Runs the file and path helpers against real folders and judges them by what is left on disk:
 * contents, mode bits, directory listings and log lines. Where a private mode has to come from the
 * code under test, the test first sets the process umask to 0. The umask and Container::setPath
 * act on the whole process, so tests that change them put them back or clear them before they end.
 * The last two tests are tables of inputs and the paths expected from them.
 */
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Log.h"

#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plat;
using testing_support::ScopedEnv;

namespace {

// Follows links, as stat does, so a link reports its target's mode. The mask drops the file type
// but keeps the sticky bit, which the 01777 check needs; a failed stat is recorded and gives 0,
// since st starts zeroed.
mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// The marker keeps a file that cannot be opened apart from an empty one, which a test below
// expects as "".
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Sets the process umask for the life of the object.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old); }
    mode_t old;
};

class FileManagerTest : public testing_support::FreshContainer {};

TEST_F(FileManagerTest, AtomicWriteCreatesAndReplacesAPrivateFileLeavingNothingBeside) {
    ScopedUmask loose(0); // the file must be private whatever the umask says
    const QString path = documents() + "/toBeSent.plist";
    EXPECT_FALSE(FileManager::fileExistsAtPath(path));
    ASSERT_TRUE(FileManager::writeAtomically(path, "first"));
    EXPECT_TRUE(FileManager::fileExistsAtPath(path));
    EXPECT_EQ(contents(path), "first");
    // With umask 0 no bit is taken from the mode asked for at creation, so 0600 has to come from
    // the writer.
    EXPECT_EQ(modeOf(path), 0600u);

    ::chmod(QFile::encodeName(path).constData(), 0644);
    // An empty write is a success and leaves an empty file, and the replacement is 0600 again
    // instead of taking over the 0644 of the file it replaces.
    ASSERT_TRUE(FileManager::writeAtomically(path, QByteArray()));
    EXPECT_EQ(contents(path), "");
    EXPECT_EQ(modeOf(path), 0600u);
    // Hidden entries are listed too, so a temporary file left under a dot name would show.
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"toBeSent.plist"});
}

TEST_F(FileManagerTest, AtomicWriteFailsLoudlyAndKeepsTheOldFile) {
    const QString path = documents() + "/historySent.plist";
    ASSERT_TRUE(FileManager::writeAtomically(path, "old"));
    LogCapture log;
    // A folder that does not exist, and a path that names a folder.
    EXPECT_FALSE(FileManager::writeAtomically(documents() + "/missing/file.plist", "x"));
    ASSERT_TRUE(QDir(documents()).mkdir("folder"));
    // A file cannot be renamed over a folder, so this fails at the rename, after the new data was
    // written elsewhere; the listing below shows that no such file is left behind.
    EXPECT_FALSE(FileManager::writeAtomically(documents() + "/folder", "x"));
    EXPECT_FALSE(FileManager::writeAtomically(QString(), "x"));
    ASSERT_EQ(log.lines().size(), 3);
    EXPECT_TRUE(
        log.lines()[0].startsWith("error: cannot write " + documents() + "/missing/file.plist"))
        << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[1].startsWith("error: cannot write " + documents() + "/folder: rename"))
        << log.lines()[1].toStdString();
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"historySent.plist"});
}

TEST_F(FileManagerTest, PrivateFoldersAreMadeWithTheirParentsAs0700) {
    ScopedUmask loose(0);
    const QString deep = containerPath() + "/a/b/c";
    ASSERT_TRUE(FileManager::makePrivateDirectory(deep));
    for (const QString& folder : {containerPath() + "/a", containerPath() + "/a/b", deep})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
    EXPECT_TRUE(FileManager::makePrivateDirectory(deep)); // already there

    ASSERT_TRUE(FileManager::writeAtomically(containerPath() + "/plain", "x"));
    LogCapture log;
    // A plain file in the folder's place, then one in a parent's place: both fail, with two lines
    // logged in all.
    EXPECT_FALSE(FileManager::makePrivateDirectory(containerPath() + "/plain"));
    EXPECT_FALSE(FileManager::makePrivateDirectory(containerPath() + "/plain/under"));
    EXPECT_EQ(log.lines().size(), 2);
}

TEST_F(FileManagerTest, DocumentsIsMadePrivateUnderTheContainerOnFirstUse) {
    ScopedUmask loose(0);
    const QString expected = containerPath() + "/Documents";
    EXPECT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(documentDirectoryPath(), expected);
    EXPECT_EQ(modeOf(expected), 0700u);
    EXPECT_EQ(Container::subdirectory("Telephony"), containerPath() + "/Telephony");
    EXPECT_EQ(modeOf(containerPath() + "/Telephony"), 0700u);
}

// What another program left open to others is made private; what is private already, and what a
// link inside points at outside the container, stay as they are.
TEST_F(FileManagerTest, ALooseContainerIsMadePrivateWithoutFollowingLinks) {
    QTemporaryDir outside;
    const QString c = containerPath();
    ASSERT_TRUE(QDir().mkpath(c + "/Documents/deeper") && QDir().mkpath(c + "/Telephony") &&
                QDir().mkpath(c + "/Other"));
    struct Entry {
        QString path;
        mode_t before, after;
    };
    // Private means that the group and other bits go and the owner's bits stay: 0604 becomes 0600,
    // and 0400 stays 0400 without gaining write. Only the container itself and what lies in
    // Documents and Telephony change. The folders exist already; the loop below makes the files.
    const std::vector<Entry> table = {
        {c, 0777, 0700},
        {c + "/Documents", 0755, 0700},
        {c + "/Documents/deeper", 0770, 0700},
        {c + "/Telephony", 0700, 0700},
        {c + "/Documents/toBeSent.plist", 0666, 0600},
        {c + "/Documents/deeper/note", 0644, 0600},
        {c + "/Documents/historySent.plist", 0600, 0600},
        {c + "/Documents/readonly", 0400, 0400},
        {c + "/Telephony/outbox.jsonl", 0604, 0600},
        {c + "/someone-elses.txt", 0644, 0644}, // not the program's: left alone
        {c + "/Other", 0755, 0755},
        {outside.path(), 0777, 0777},
        {outside.path() + "/theirs", 0666, 0666},
    };
    for (const Entry& e : table) {
        if (!QFileInfo(e.path).isDir()) {
            QFile f(e.path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << e.path.toStdString();
        }
        // chmod ignores the umask, so the starting mode is exact whatever the file was created
        // with.
        ASSERT_EQ(::chmod(QFile::encodeName(e.path).constData(), e.before), 0);
    }
    // chmod on a link changes its target, so the two outside rows keep 0777 and 0666 only if links
    // are passed over.
    ASSERT_TRUE(QFile::link(outside.path(), c + "/Documents/link"));
    ASSERT_TRUE(QFile::link(outside.path() + "/theirs", c + "/Telephony/link"));

    LogCapture log;
    Container::makePrivate();
    for (const Entry& e : table)
        EXPECT_EQ(modeOf(e.path), e.after) << e.path.toStdString();
    EXPECT_TRUE(
        log.lines().join("\n").contains("Documents/toBeSent.plist was open to others (0666)"))
        << log.lines().join("\n").toStdString();
    ::chmod(QFile::encodeName(c).constData(), 0700);

    // A shared folder given as the container (sticky, as /tmp is) stays open.
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    Container::setPath(shared.path());
    Container::makePrivate();
    EXPECT_EQ(modeOf(shared.path()), 01777u);
    // The shared folder is deleted when the test ends, so the container must not go on naming it.
    Container::setPath(c);
}

TEST(Container, PathComesFromTheFlagThenTheEnvironmentThenXdg) {
    Container::setPath(QString());
    const QString home = QDir::homePath();
    struct Case {
        std::optional<QByteArray> container, xdg;
        QString expected;
    };
    // A container path wins and loses its trailing slash; an empty one counts as not set. An XDG
    // path must be absolute, so relative/data is passed over for the folder under home.
    const std::vector<Case> cases = {
        {"/srv/phone", "/data", "/srv/phone"},
        {"/srv/phone/", std::nullopt, "/srv/phone"},
        {"", "/data", "/data/velloro-sms"},
        {std::nullopt, "/data", "/data/velloro-sms"},
        {std::nullopt, "relative/data", home + "/.local/share/velloro-sms"},
        {std::nullopt, std::nullopt, home + "/.local/share/velloro-sms"},
    };
    for (const auto& c : cases) {
        // Both last for one pass. setPath is not called in between, so path() has to follow the
        // environment at each call.
        ScopedEnv container("VELLORO_SMS_CONTAINER", c.container);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Container::path(), c.expected) << c.expected.toStdString();
    }
    ScopedEnv container("VELLORO_SMS_CONTAINER", QByteArray("/srv/phone"));
    Container::setPath("/from/flag/");
    EXPECT_EQ(Container::path(), "/from/flag");
    Container::setPath(QString());
    EXPECT_EQ(Container::path(), "/srv/phone");
}

TEST(PathComponents, JoinAsPathsDo) {
    // Runs of slashes shrink to one and trailing ones go, so /tmp//docs/ and /a//b/ give
    // /tmp/docs/a/b. A lone / keeps its slash, and an empty path adds none in front of the
    // component.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"/tmp", "scratch.tiff", "/tmp/scratch.tiff"},
        {"/tmp/", "scratch.tiff", "/tmp/scratch.tiff"},
        {"/", "tmp", "/tmp"},
        {"", "scratch.tiff", "scratch.tiff"},
        {"/tmp", "", "/tmp"},
        {"/tmp//docs/", "/a//b/", "/tmp/docs/a/b"},
        {"/", "", "/"},
    };
    for (const auto& [path, component, expected] : cases)
        EXPECT_EQ(stringByAppendingPathComponent(path, component), expected)
            << path.toStdString() << " + " << component.toStdString();
}

} // namespace
