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

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace messages_test {

inline const plat::Date kNow = plat::Date::fromUnixSeconds(1806226260.0); // 2027-03-28T09:31:00Z

// A record whose send time lies the given seconds before the frozen now (negative: after it).
inline plat::Value recordDue(double secondsAgo, const QString& number, const QString& text,
                             const QString& name = QString("")) {
    return messages::makeRecord(kNow.addingTimeInterval(-secondsAgo), number, name, text);
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A fresh container, the clock frozen at kNow, no notifications presented yet.
class MessagesTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        plat::Clock::freeze(kNow);
        plat::Application::sharedApplication().clearPresentedNotifications();
    }
    void TearDown() override {
        plat::Application::sharedApplication().clearPresentedNotifications();
        FreshContainer::TearDown();
    }

    QString pending() const {
        return messages::ListFiles::pathInDocuments(messages::kPendingListFileName);
    }
    QString history() const {
        return messages::ListFiles::pathInDocuments(messages::kSentHistoryFileName);
    }

    void writeList(const QString& path, const plat::Array& list) {
        ASSERT_TRUE(plat::PropertyList::writeFile(plat::Value(list), path));
    }
    plat::Array readList(const QString& path) {
        std::optional<plat::Array> list = plat::PropertyList::readArrayFile(path);
        EXPECT_TRUE(list) << path.toStdString();
        return list.value_or(plat::Array{});
    }
    // The history that could not be read stands aside, byte for byte, beside the new one, which
    // holds what was sent since.
    void expectSetAside(const QByteArray& unreadable, const plat::Array& newHistory) {
        const QString docs = plat::documentDirectoryPath();
        const QStringList aside =
            QDir(docs).entryList({"historySent.unreadable-*.plist"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << aside.join(", ").toStdString();
        EXPECT_EQ(fileBytes(docs + "/" + aside[0]), unreadable);
        EXPECT_EQ(readList(history()), newHistory);
    }
    static std::vector<plat::OutboxEntry> outbox() { return plat::MessageCenter::readOutbox(); }
    static std::vector<plat::LocalNotification> notifications() {
        return plat::Application::sharedApplication().presentedNotifications();
    }
};

} // namespace messages_test
