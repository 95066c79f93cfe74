#include "platform/ui/MinuteTimer.h"
#include "platform/ui/Window.h"
#include "tests/support/ScopedEnv.h"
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
    EXPECT_EQ(qobject_cast<QLabel*>(window.statusBar())->text(), QStringLiteral("9:31 AM"))
        << "the time is brought up to date on return";
}

// The status bar shows the time as the rest of the device does, in the locale's short style.
TEST_F(MinuteTimerTest, TheStatusBarTimeFollowsTheLocale) {
    struct Case {
        const char* locale;
        double at; // seconds after kMinute
        const char* shown;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 10.0, "9:30 AM"},      {"en_US.UTF-8", 13 * 3600.0, "10:30 PM"},
        {"de_DE.UTF-8", 10.0, "09:30"},        {"de_DE.UTF-8", 13 * 3600.0, "22:30"},
        {"en_GB.UTF-8", 13 * 3600.0, "22:30"},
    };
    for (const Case& c : cases) {
        testing_support::ScopedEnv all("LC_ALL", QByteArray(c.locale));
        plat::Clock::freeze(Date::fromUnixSeconds(kMinute + c.at));
        plat::Window window;
        QString shown = qobject_cast<QLabel*>(window.statusBar())->text();
        shown.replace(QChar(0x202F), u' '); // CLDR's narrow space before AM/PM reads as a space
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.locale << " +" << c.at;
    }
}
