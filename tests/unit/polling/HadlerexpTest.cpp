#include "PollingTestSupport.h"

#include "platform/foundation/Bundle.h"

#include "tests/support/ScopedEnv.h"

#include <chrono>
#include <optional>

using namespace polling_test;

namespace {

// The application object runs a lifecycle here; it goes back to not running after each test.
class HadlerexpTest : public PollingTest {
protected:
    void SetUp() override {
        PollingTest::SetUp();
        app().resetForTesting();
        // The loops pace themselves a little, so the log stays short; no time is asserted.
        pauseLog->onPause = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    }
    void TearDown() override {
        if (delegate)
            PollingTest::TearDown();
        else
            FreshContainer::TearDown();
        app().resetForTesting();
    }
};

TEST_F(HadlerexpTest, PostsItsTwoNoticesThenEachMessageSentIsAnnounced) {
    struct Case {
        const char* locale; // null: the tests' English
        bool flag;
        QStringList bodies;
        const char* action;
    };
    const Case cases[] = {
        {nullptr,
         false,
         {"enter.", "ifbgdstor=0", "A SMS is sent by Velloro SMS."},
         "View Details"},
        {nullptr, true, {"enter.", "ifbgdstor=1"}, "View Details"},
        // The second notice is not localized.
        {"de_DE.UTF-8",
         false,
         {"Gestartet.", "ifbgdstor=0", "Eine SMS wurde von Velloro SMS gesendet."},
         "Details anzeigen"},
    };
    const std::thread::id testThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "en");
        writeList(pending(), {recordDue(60, "111", "hello")});
        app().clearPresentedNotifications();
        pauseLog->reset();
        delegate->ifBgdStop = c.flag;
        {
            std::optional<testing_support::ScopedEnv> env;
            if (c.locale)
                env.emplace("LC_ALL", QByteArray(c.locale));
            plat::Bundle::mainBundle().reload();
            runCycles(1);
        }
        plat::Bundle::mainBundle().reload();

        EXPECT_EQ(bodies(), c.bodies);
        for (const auto& n : app().presentedNotifications()) {
            SCOPED_TRACE(n.alertBody.toStdString());
            EXPECT_EQ(n.alertAction, c.action);
            EXPECT_EQ(n.soundName, plat::UILocalNotificationDefaultSoundName);
            EXPECT_EQ(n.applicationIconBadgeNumber, -1);
        }
        std::lock_guard lock(pauseLog->mutex);
        EXPECT_EQ(pauseLog->count, c.flag ? 0 : 1);
        EXPECT_EQ(pauseLog->threads.count(testThread), 0u) << "the loop ran on the main thread";
    }
}

// In the background the task's time runs out; the platform calls the expiration handler, which
// is hadlerexp: it ends that task and asks for the next, which is refused once the time is up.
TEST_F(HadlerexpTest, TheExpirationHandlerCallsHadlerexpForTheOneTaskItHolds) {
    app().didFinishLaunching();
    app().enterBackground();
    EXPECT_EQ(app().backgroundTimeRemaining(), 600.0);
    delegate->ifBgdStop = true; // the loops end at once: this is about the task

    delegate->hadlerexp();
    const plat::BackgroundTaskIdentifier first = delegate->bgTask;
    EXPECT_NE(first, plat::UIBackgroundTaskInvalid);
    plat::Clock::advance(250);
    EXPECT_EQ(app().backgroundTimeRemaining(), 350.0);
    delegate->hadlerexp(); // ends the first task before it begins the second
    const plat::BackgroundTaskIdentifier second = delegate->bgTask;
    EXPECT_NE(second, plat::UIBackgroundTaskInvalid);
    EXPECT_NE(second, first);
    EXPECT_EQ(bodies().size(), 4);

    plat::Clock::advance(350);
    app().deviceClockChanged();
    ASSERT_TRUE(waitUntil([] { return bodies().size() >= 6; }));
    // Only the second task's handler ran: the first had been ended.
    EXPECT_EQ(bodies(), (QStringList{"enter.", "ifbgdstor=1", "enter.", "ifbgdstor=1", "enter.",
                                     "ifbgdstor=1"}));
    EXPECT_EQ(app().backgroundTimeRemaining(), 0.0);
    EXPECT_EQ(delegate->bgTask, plat::UIBackgroundTaskInvalid);

    // Neither the ended tasks nor the loops hold the delegate any longer.
    ASSERT_TRUE(plat::waitForGlobalQueues(kWaitMs));
    std::weak_ptr<Velloro_SMSAppDelegate> weak = delegate;
    delegate.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(HadlerexpTest, BecomingActiveWhileATaskIsHeldStopsEveryLoop) {
    app().setDelegate(delegate);
    app().didFinishLaunching();
    app().enterBackground();
    delegate->hadlerexp();
    delegate->hadlerexp();
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(pauseLog->mutex);
        return pauseLog->threads.size() == 2 && pauseLog->count >= 4;
    }));
    EXPECT_FALSE(delegate->ifBgdStop);

    app().enterForeground();
    EXPECT_TRUE(delegate->ifBgdStop);
    EXPECT_TRUE(plat::waitForGlobalQueues(kWaitMs)) << "a loop went on after the flag went up";
}

// Once the background time has run out the platform grants no task, so becoming active leaves
// the flag down and the loop goes on cycling in the foreground.
TEST_F(HadlerexpTest, WithNoTaskGrantedBecomingActiveLeavesTheLoopRunning) {
    app().setDelegate(delegate);
    app().didFinishLaunching();
    app().enterBackground();
    plat::Clock::advance(600);
    app().deviceClockChanged();
    ASSERT_TRUE(waitUntil([] { return app().backgroundTimeRemaining() == 0.0; }));

    delegate->hadlerexp();
    EXPECT_EQ(delegate->bgTask, plat::UIBackgroundTaskInvalid);
    app().enterForeground();
    EXPECT_FALSE(delegate->ifBgdStop);
    const int seen = pauseLog->pauses();
    EXPECT_TRUE(waitUntil([&] { return pauseLog->pauses() > seen + 2; }));
}

} // namespace
