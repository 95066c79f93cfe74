#pragma once

#include "messages/ListFiles.h"
#include "messages/MessageRecord.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/ui/Application.h"

#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ValuePrinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <map>
#include <memory>

namespace faults_test {

inline const plat::Date kNow = plat::Date::fromUnixSeconds(1806226260.0); // 2027-03-28T09:31:00Z

// A record whose send time lies the given seconds before the frozen now (negative: after it).
inline plat::Value recordDue(double secondsAgo, const QString& number, const QString& text) {
    return messages::makeRecord(kNow.addingTimeInterval(-secondsAgo), number, QString(""), text);
}

QByteArray fileBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Empty when this process may mount file systems (root, with the right to mount); else why not.
QString whyMountsAreUnavailable();

// A file system mounted for a test, unmounted when it goes.
class Mount {
public:
    // A tmpfs of the given size (whole pages) and mode 0700 at a folder.
    static std::unique_ptr<Mount> tmpfs(const QString& at, long long bytes, QString* error);
    // The folder itself, read-only: a bind mount of it onto itself, remounted read-only, which
    // root cannot write either.
    static std::unique_ptr<Mount> readOnly(const QString& folder, QString* error);
    // Another folder in the place of a folder.
    static std::unique_ptr<Mount> bind(const QString& from, const QString& at, QString* error);
    ~Mount();
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

private:
    explicit Mount(QByteArray at) : m_at(std::move(at)) {}
    QByteArray m_at;
};

// Takes every free block of the file system that holds a folder, then gives back as many as a
// test asks for.
class DiskFiller {
public:
    explicit DiskFiller(const QString& folder);
    ~DiskFiller();
    // Fills the file system up. False when it could not.
    bool fill();
    // Leaves about this many bytes free (whole blocks), from a full disk.
    bool leaveFree(long long bytes);
    // Gives every block back.
    void release();
    static long long freeBytes(const QString& folder);

private:
    QString m_folder;
    QByteArray m_path;
    int m_fd = -1;
    long long m_filled = 0;
};

// Starts a sender pass over the two files in a child of its own and returns the child's pid once
// its pass begins, so that a moment to kill it at counts from there.
pid_t startPassInChild(const QString& pendingPath, const QString& historyPath);
// How long a whole pass takes in a child now, counted as for a kill: under the load of this moment.
long long microsOfAPassInChild(const QString& pendingPath, const QString& historyPath);

// "number:text" of each send so far, oldest first.
QStringList sends();
// How many times each number was sent to.
std::map<QString, int> sendsPerNumber();

// A fresh container, the clock frozen at kNow, the application reset, no notifications.
class FaultsTest : public testing_support::FreshContainer {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString pending() {
        return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    }
    static QString history() {
        return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
    }
    static void writeList(const QString& path, const plat::Array& list);
    static std::optional<plat::Array> readList(const QString& path);
};

} // namespace faults_test
