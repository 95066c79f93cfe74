/*
 * Checks when a keep-alive handler is due and how the application runs, replaces and refuses one.
 * The first two tests give fixed times to the functions that compute the next run. The
 * KeepAliveTest cases work on the application itself: they freeze or step the clock, move between
 * background and foreground, and look at runs and nextKeepAliveRun(). The clock is frozen before
 * the app enters the background, so the expected due times do not depend on the real time.
 */
#include "platform/ui/KeepAlivePolicy.h"
#include "tests/support/ScreenTestHelpers.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QDateTime>

#include <cmath>
#include <memory>

using namespace ui_core_test;
using plat::Date;
using testing_support::at;

namespace {

// Times are Unix seconds and the timeout is a length in seconds, all as double so that NaN can be
// passed in.
struct PolicyCase {
    const char* what;
    double now;
    double lastRun;
    double timeout;
    double expected; // NaN: none
};

} // namespace

TEST(KeepAlivePolicy, NextRunIsTheNextMinutePlusOneSecondUnlessTheTimeoutComesFirst) {
    const double nan = std::nan("");
    const double m = 1800000000.0; // a whole minute (divisible by 60)
    // All expected values are offsets from m, so they hold only if m is a whole minute.
    ASSERT_EQ(std::fmod(m, 60.0), 0.0);
    // The run is due at the earlier of two times: the first "minute plus one second" strictly
    // after now, and lastRun + timeout. At m + 10 with a last run at m - 595, the timeout gives m
    // + 5, which comes before m + 61. An overdue time is returned as it is, not moved up to now: m
    // - 1000 + 600 = m - 400.
    const PolicyCase cases[] = {
        {"just after a whole minute", m + 0.5, m, 600, m + 1},
        {"on the run's own second: the next minute", m + 1, m, 600, m + 61},
        {"a fraction past it", m + 1.001, m, 600, m + 61},
        {"late in the minute", m + 59.9, m, 600, m + 61},
        {"on the whole minute", m + 60, m, 600, m + 61},
        {"timeout due before the minute", m + 10, m - 595, 600, m + 5},
        {"timeout and minute at the same time", m + 10, m - 599, 600, m + 1},
        {"timeout overdue: at once", m + 10, m - 1000, 600, m - 400},
        {"no timeout", m, m, 0, nan},
        {"negative timeout", m, m, -5, nan},
        {"NaN now", nan, m, 600, nan},
        {"NaN last run", m, nan, 600, nan},
        {"NaN timeout", m, m, nan, nan},
    };
    for (const auto& c : cases) {
        const Date next = plat::nextKeepAliveRun(Date::fromUnixSeconds(c.now),
                                                 Date::fromUnixSeconds(c.lastRun), c.timeout);
        // NaN never equals itself, so the cases without a run need a check of their own.
        if (std::isnan(c.expected))
            EXPECT_FALSE(next.isValid()) << c.what;
        else
            EXPECT_DOUBLE_EQ(next.unixSeconds(), c.expected) << c.what;
    }
}

// At -30 the next whole minute is 0, which gives 1. At -60 the time is itself a whole minute and
// its second one, -59, is still ahead.
TEST(KeepAlivePolicy, MinutePlusOneSecondOfNegativeTimesToo) {
    EXPECT_DOUBLE_EQ(plat::nextMinutePlusOneSecond(Date::fromUnixSeconds(-30)).unixSeconds(), 1);
    EXPECT_DOUBLE_EQ(plat::nextMinutePlusOneSecond(Date::fromUnixSeconds(-60)).unixSeconds(), -59);
}

class KeepAliveTest : public UiCoreTest {
protected:
    // Launched and active, with a counting handler installed.
    void launchWithCounter() {
        app().didFinishLaunching();
        ASSERT_TRUE(app().setKeepAliveTimeout(600, [this] { ++runs; }));
    }
    // Sets the device clock as automation does, and lets the timers react.
    void setClock(const Date& when) {
        // The order matters: the clock has to show the new time before the app is told, and the
        // events must run before a test reads runs.
        plat::Clock::freeze(when);
        app().deviceClockChanged();
        testing_support::processEvents(20);
    }
    TestBundle bundle;
    int runs = 0;
};

TEST_F(KeepAliveTest, RunsInTheBackgroundAtEveryMinutePlusOneSecond) {
    plat::Clock::freeze(at("2027-03-28T09:30:20Z"));
    launchWithCounter();
    EXPECT_FALSE(app().nextKeepAliveRun().isValid()) << "nothing runs in the foreground";

    app().enterBackground();
    // 09:30:20 lies before the whole minute 09:31:00, and one second is added to that.
    EXPECT_EQ(app().nextKeepAliveRun(), at("2027-03-28T09:31:01Z"));
    setClock(at("2027-03-28T09:31:00.5Z"));
    EXPECT_EQ(runs, 0) << "half a second early";
    setClock(at("2027-03-28T09:31:01Z"));
    EXPECT_EQ(runs, 1);
    // The second just used does not count again, so the next run is a full minute later.
    EXPECT_EQ(app().nextKeepAliveRun(), at("2027-03-28T09:32:01Z"));
    setClock(at("2027-03-28T09:32:01.2Z"));
    EXPECT_EQ(runs, 2);
}

TEST_F(KeepAliveTest, AJumpOfTheClockPastSeveralMinutesRunsOnceThenWaitsForTheNextMinute) {
    plat::Clock::freeze(at("2027-03-28T09:30:20Z"));
    launchWithCounter();
    app().enterBackground();
    // The jump passes 90 due times, from 09:31:01 to 11:00:01. They are not made up for one by
    // one.
    setClock(at("2027-03-28T11:00:30Z"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(app().nextKeepAliveRun(), at("2027-03-28T11:01:01Z"));
}

TEST_F(KeepAliveTest, AClockSetBackWaitsForTheMinuteOfTheNewTime) {
    plat::Clock::freeze(at("2027-03-28T09:30:20Z"));
    launchWithCounter();
    app().enterBackground();
    // The run was due at 09:31:01, more than an hour and a half ahead of the new time. It has to
    // be computed anew, or the handler would stay silent until then.
    setClock(at("2027-03-28T08:00:10Z"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(app().nextKeepAliveRun(), at("2027-03-28T08:01:01Z"));
    setClock(at("2027-03-28T08:01:01Z"));
    EXPECT_EQ(runs, 1);
}

TEST_F(KeepAliveTest, NothingRunsInTheForegroundAndTheTimerStopsOnReturn) {
    plat::Clock::freeze(at("2027-03-28T09:30:20Z"));
    launchWithCounter();
    setClock(at("2027-03-28T09:35:01Z"));
    EXPECT_EQ(runs, 0);
    // Going to the background sets a due time and coming back must clear it. Otherwise the step to
    // 09:40:01 would run the handler.
    app().enterBackground();
    app().enterForeground();
    setClock(at("2027-03-28T09:40:01Z"));
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(app().nextKeepAliveRun().isValid());
}

TEST_F(KeepAliveTest, RunNowRunsTheInstalledHandlerAndCountsAsItsLastRun) {
    plat::Clock::freeze(at("2027-03-28T09:30:20Z"));
    launchWithCounter();
    app().enterBackground();
    app().runKeepAliveHandlerNow();
    EXPECT_EQ(runs, 1);
    // The timeout now counts from 09:30:20 and ends at 09:40:20, so the minute still comes first.
    EXPECT_EQ(app().nextKeepAliveRun(), at("2027-03-28T09:31:01Z"));
}

TEST_F(KeepAliveTest, ARegistrationReplacesTheOneBeforeAndLetsGoOfWhatItsClosureHeld) {
    app().didFinishLaunching();
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    std::weak_ptr<int> firstWeak = first;
    int ranWith = 0;
    ASSERT_TRUE(app().setKeepAliveTimeout(600, [first, &ranWith] { ranWith = *first; }));
    ASSERT_TRUE(app().setKeepAliveTimeout(600, [second, &ranWith] { ranWith = *second; }));
    // Drops the test's own reference, after which only the replaced closure could keep the value
    // alive.
    first.reset();
    EXPECT_TRUE(firstWeak.expired()) << "the replaced closure still holds its reference";
    // One reference is the local variable and one the installed closure. A leftover copy of the
    // closure would make it three.
    EXPECT_EQ(second.use_count(), 2);
    app().runKeepAliveHandlerNow();
    EXPECT_EQ(ranWith, 2);
}

TEST_F(KeepAliveTest, AHandlerThatReplacesItselfWhileRunningFinishesSafely) {
    app().didFinishLaunching();
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> weak = held;
    int seen = 0;
    ASSERT_TRUE(app().setKeepAliveTimeout(600, [this, held, &seen] {
        // Replaces the very closure that is running. The app must keep that one alive until it
        // returns, or the next line would read a destroyed capture.
        app().setKeepAliveTimeout(600, [] {});
        seen = *held; // its captures are still alive until it returns
    }));
    held.reset();
    app().runKeepAliveHandlerNow();
    EXPECT_EQ(seen, 7);
    // The test gave up its reference before the run, so this also shows that the old closure is
    // released afterwards.
    EXPECT_TRUE(weak.expired());
}

TEST_F(KeepAliveTest, RefusedTimeoutsAndHandlersLeaveTheInstalledHandlerInPlace) {
    app().didFinishLaunching();
    ASSERT_TRUE(app().setKeepAliveTimeout(600, [this] { ++runs; }));
    // 600 is accepted and 599 is not, so the limit lies between them. Each of the three refusals
    // logs one line, which the count at the end adds up.
    EXPECT_FALSE(app().setKeepAliveTimeout(599, [] {}));
    EXPECT_FALSE(app().setKeepAliveTimeout(std::nan(""), [] {}));
    EXPECT_FALSE(app().setKeepAliveTimeout(600, nullptr));
    app().runKeepAliveHandlerNow();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log.lines().filter(QStringLiteral("keep-alive registration refused")).size(), 3);
}

TEST(KeepAliveRefusal, RefusedWithoutTheBackgroundModeInInfoPlist) {
    // This test does without the fixture because it needs a bundle made with other settings, so it
    // resets the shared application itself.
    plat::Application::sharedApplication().resetForTesting();
    TestBundle withoutVoip(false);
    plat::LogCapture log;
    bool ran = false;
    EXPECT_FALSE(
        plat::Application::sharedApplication().setKeepAliveTimeout(600, [&] { ran = true; }));
    EXPECT_FALSE(plat::Application::sharedApplication().hasKeepAliveHandler());
    // With no handler installed this call does nothing, and the refused closure must not have been
    // kept.
    plat::Application::sharedApplication().runKeepAliveHandlerNow();
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.lines().filter(QStringLiteral("UIBackgroundModes")).size(), 1);
}
