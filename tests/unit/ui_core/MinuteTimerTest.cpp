#include "platform/ui/MinuteTimer.h"
#include "platform/ui/Window.h"
#include "tests/unit/ui_core/UiCoreFixture.h"

#include <QLabel>
#include <QSignalSpy>

using namespace ui_core_test;
using plat::Date;

namespace {
// 2027-03-28T09:30:00Z, a whole minute.
constexpr double kMinute = 1806226200.0;
} // namespace

class MinuteTimerTest : public UiCoreTest {
protected:
    void moveClock(double seconds) {
        plat::Clock::freeze(Date::fromUnixSeconds(seconds));
        app().deviceClockChanged();
    }
};

// Clocks shown to the minute wake the program once a minute, not every second.
TEST_F(MinuteTimerTest, WaitsForTheNextWholeMinuteOfTheDeviceClock) {
    plat::Clock::freeze(Date::fromUnixSeconds(kMinute + 30.0));
    plat::MinuteTimer timer;
    QSignalSpy minutes(&timer, &plat::MinuteTimer::minute);
    timer.start();
    EXPECT_NEAR(timer.remainingTime(), 30000, 100);
    EXPECT_EQ(minutes.count(), 0);

    moveClock(kMinute + 59.9);
    EXPECT_EQ(minutes.count(), 1) << "a clock set is shown at once";
    EXPECT_NEAR(timer.remainingTime(), 100, 50);

    moveClock(kMinute - 3600.0);
    EXPECT_EQ(minutes.count(), 2);
    EXPECT_NEAR(timer.remainingTime(), 60000, 100) << "a clock set back waits for its own minute";
}

TEST_F(MinuteTimerTest, FiresAtTheMinuteOfARunningClock) {
    plat::Clock::reset();
    plat::Clock::set(Date::fromUnixSeconds(kMinute + 59.95));
    plat::MinuteTimer timer;
    QSignalSpy minutes(&timer, &plat::MinuteTimer::minute);
    timer.start();
    EXPECT_TRUE(minutes.wait(2000));
    EXPECT_GE(plat::Clock::now().unixSeconds(), kMinute + 60.0) << "never before the minute";
    EXPECT_EQ(minutes.count(), 1);
    EXPECT_GT(timer.remainingTime(), 59000) << "the next fire is a minute on";
}

TEST_F(MinuteTimerTest, AStoppedTimerStaysQuietWhenTheClockMoves) {
    plat::Clock::freeze(Date::fromUnixSeconds(kMinute));
    plat::MinuteTimer timer;
    QSignalSpy minutes(&timer, &plat::MinuteTimer::minute);
    timer.start();
    timer.stop();
    moveClock(kMinute + 600.0);
    EXPECT_EQ(minutes.count(), 0);
    EXPECT_EQ(timer.remainingTime(), -1);
}

// In the background the home screen covers the application's window: its status bar's clock
// must not wake the program between keep-alive runs.
TEST_F(MinuteTimerTest, TheStatusBarClockWaitsWhileInTheBackground) {
    plat::Clock::freeze(Date::fromUnixSeconds(kMinute + 10.0));
    plat::Window window;
    app().didFinishLaunching();
    auto* timer = window.statusBar()->findChild<plat::MinuteTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    app().enterBackground();
    EXPECT_FALSE(timer->isActive());
    moveClock(kMinute + 70.0);
    app().enterForeground();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(qobject_cast<QLabel*>(window.statusBar())->text(), QStringLiteral("09:31"))
        << "the time is brought up to date on return";
}
