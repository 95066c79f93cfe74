#pragma once

#include "app/Velloro_SMSAppDelegate.h"

#include "messages/MessageRecord.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/PropertyList.h"
#include "platform/telephony/MessageCenter.h"
#include "platform/ui/Application.h"

#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace polling_test {

inline const plat::Date kNow = plat::Date::fromUnixSeconds(1806226260.0); // 2027-03-28T09:31:00Z
// How long a test waits for a loop before it fails; loops here never really sleep.
constexpr int kWaitMs = 20000;

// A record whose send time lies the given seconds before the frozen now (negative: after it).
inline plat::Value recordDue(double secondsAgo, const QString& number, const QString& text) {
    return messages::makeRecord(kNow.addingTimeInterval(-secondsAgo), number, QString(""), text);
}

// What the loops' pauses saw. Shared by every loop of a test and touched on their threads.
struct PauseLog {
    std::mutex mutex;
    int count = 0;
    std::set<unsigned> seconds;
    std::set<std::thread::id> threads;
    // Called on the loop's thread with the pause's number (from 1), before the pause returns.
    std::function<void(int)> onPause;

    int pauses() {
        std::lock_guard lock(mutex);
        return count;
    }
    void reset() {
        std::lock_guard lock(mutex);
        count = 0;
        seconds.clear();
        threads.clear();
        onPause = nullptr;
    }
};

// Runs the event loop until the condition holds or the wait is up.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = kWaitMs) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        testing_support::processEvents(1);
    }
    return true;
}

// A fresh container, the clock frozen at kNow, no notifications yet, and a delegate whose loops
// pause through the test's PauseLog instead of sleeping. Every loop is stopped and waited for
// before the container goes.
class PollingTest : public testing_support::FreshContainer {
protected:
    void SetUp() override {
        FreshContainer::SetUp();
        plat::Clock::freeze(kNow);
        app().clearPresentedNotifications();
        delegate = std::make_shared<Velloro_SMSAppDelegate>();
        std::shared_ptr<PauseLog> log = pauseLog;
        delegate->setPollingPause([log](unsigned seconds) {
            std::function<void(int)> onPause;
            int number;
            {
                std::lock_guard lock(log->mutex);
                number = ++log->count;
                log->seconds.insert(seconds);
                log->threads.insert(std::this_thread::get_id());
                onPause = log->onPause;
            }
            if (onPause)
                onPause(number);
        });
    }

    void TearDown() override {
        stopLoops();
        app().endBackgroundTask(delegate->bgTask);
        delegate.reset();
        testing_support::processEvents(); // the sounds' queued work
        app().clearPresentedNotifications();
        FreshContainer::TearDown();
    }

    static plat::Application& app() { return plat::Application::sharedApplication(); }

    // Every loop ends after the pause that follows its current cycle.
    void stopLoops() {
        delegate->ifBgdStop = true;
        EXPECT_TRUE(plat::waitForGlobalQueues(kWaitMs)) << "a polling loop did not end";
    }
    // The loops stop themselves once the pauses reach the number given, then the test waits.
    void runCycles(int cycles) {
        std::weak_ptr<Velloro_SMSAppDelegate> weak = delegate;
        pauseLog->onPause = [weak, cycles](int number) {
            if (number >= cycles)
                if (auto d = weak.lock())
                    d->ifBgdStop = true;
        };
        delegate->hadlerexp();
        EXPECT_TRUE(plat::waitForGlobalQueues(kWaitMs)) << "a polling loop did not end";
    }

    QString pending() const { return delegate->dataFilePathIndelegate(); }
    QString history() const { return delegate->historydataFilePath(); }

    static void writeList(const QString& path, const plat::Array& list) {
        ASSERT_TRUE(plat::PropertyList::writeFile(plat::Value(list), path));
    }
    static plat::Array readList(const QString& path) {
        std::optional<plat::Array> list = plat::PropertyList::readArrayFile(path);
        EXPECT_TRUE(list) << path.toStdString();
        return list.value_or(plat::Array{});
    }
    static QStringList bodies() {
        QStringList out;
        for (const auto& n : app().presentedNotifications())
            out.append(n.alertBody);
        return out;
    }
    // "number:text" of each send, oldest first.
    static QStringList sends() {
        QStringList out;
        for (const auto& e : plat::MessageCenter::readOutbox())
            out.append(e.address + ":" + e.text);
        return out;
    }

    std::shared_ptr<PauseLog> pauseLog = std::make_shared<PauseLog>();
    std::shared_ptr<Velloro_SMSAppDelegate> delegate;
};

// The log lines the loop writes: without the platform's line for each notification presented.
inline QStringList loopLines(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        if (!line.startsWith("local notification"))
            out.append(line);
    return out;
}

} // namespace polling_test
