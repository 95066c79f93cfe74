/*
 * Small scripts are played through Runner with verbs that record, fail, throw or stay busy, and
 * the tests then look at the exit status, the steps played and the lines printed. The verbs and
 * the busy test share one static Probe, which is reset before each test. The play helper pumps the
 * Qt event loop until the runner has finished, because timers and the waiting for a settled device
 * depend on it. One test drives the runner by hand in order to stop it midway.
 */
#include "platform/ui/automation/Runner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace plat::automation;

// Verbs of the test's own, and a busy state the runner must wait for.
struct Probe {
    QStringList played;
    bool busy = false;
    // Stays true once a t-note has run while the probe was busy, so a later quiet step cannot hide
    // it.
    bool busyWhenPlayed = false;
};
// The registered lambdas capture nothing and reach their state through this function, so they stay
// valid after the fixture that registered them is gone.
Probe& probe() {
    static Probe p;
    return p;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe() = Probe();
        registerVerb("t-note", "TEXT", [](const Step& s) {
            // Reading args[0] without a check relies on the runner comparing the number of
            // arguments with the usage text before it plays anything.
            probe().played << s.args[0];
            probe().busyWhenPlayed = probe().busyWhenPlayed || probe().busy;
            return StepResult::ok();
        });
        registerVerb("t-pair", "A B", [](const Step& s) {
            probe().played << s.args.join(u'+');
            return StepResult::ok();
        });
        registerVerb("t-fail", "", [](const Step&) { return StepResult::fail("it did not hold"); });
        registerVerb("t-throw", "",
                     [](const Step&) -> StepResult { throw std::runtime_error("boom"); });
        // Busy for a while after the step, as an animation would be.
        registerVerb("t-animate", "", [](const Step&) {
            // The step returns at once and the probe stays busy for 60 ms more. The timer fires
            // only while the event loop runs, which play sees to.
            probe().busy = true;
            QTimer::singleShot(60, [] { probe().busy = false; });
            return StepResult::ok();
        });
        registerVerb("t-stuck", "", [](const Step&) {
            // Nothing in the script clears this again, so the runner can only give up waiting.
            probe().busy = true;
            return StepResult::ok();
        });
        registerBusyTest("test probe", [] { return probe().busy; });
    }
    // Keeps a t-stuck step from leaving the probe busy for whatever runs next.
    void TearDown() override { probe().busy = false; }

    // Plays the script to its end; the lines it printed come back in printed.
    int play(const QString& text, int settleTimeoutMs = 10000) {
        Runner runner(parseScript(text));
        runner.setPrinter([this](const QString& line) { printed << line; });
        runner.setSettleTimeout(settleTimeoutMs);
        // Neither 0 nor 1, so the comparison below fails if the finished signal never came.
        int finishedWith = -2;
        QObject::connect(&runner, &Runner::finished, [&](int status) { finishedWith = status; });
        runner.start();
        // Longer than the default settle timeout of 10 s, so a device that does not settle is
        // reported by the runner before this guard ends the loop.
        const QDeadlineTimer guard(30000);
        while (!runner.isFinished() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_TRUE(runner.isFinished());
        EXPECT_EQ(finishedWith, runner.exitStatus());
        return runner.exitStatus();
    }
    QStringList printed;
};

TEST_F(RunnerTest, PlaysEveryStepInOrderPrintingEach) {
    EXPECT_EQ(play("t-note one\n# comment\n\nt-pair a \"b c\"\nt-note three\n"), 0);
    EXPECT_EQ(probe().played, (QStringList{"one", "a+b c", "three"}));
    ASSERT_EQ(printed.size(), 4);
    EXPECT_EQ(printed[0], "[1/3] line 1: t-note one");
    EXPECT_EQ(printed[1], "[2/3] line 4: t-pair a \"b c\"");
    EXPECT_TRUE(printed[3].contains("every expectation held"));
}

TEST_F(RunnerTest, StopsAtTheFirstFailureAndNamesIt) {
    EXPECT_EQ(play("t-note one\nt-fail\nt-note never\n"), 1);
    EXPECT_EQ(probe().played, QStringList{"one"});
    EXPECT_EQ(printed.last(), "automation: FAILED at line 2: t-fail: it did not hold");
}

TEST_F(RunnerTest, AStepThatThrowsFails) {
    EXPECT_EQ(play("t-throw\n"), 1);
    EXPECT_TRUE(printed.last().contains("boom"));
}

TEST_F(RunnerTest, ChecksTheWholeScriptBeforePlayingAnything) {
    EXPECT_EQ(play("t-note one\nno-such-verb\nt-pair only-one\nt-note \"open\n"), 1);
    EXPECT_TRUE(probe().played.isEmpty());
    const QString all = printed.join(u'\n');
    EXPECT_TRUE(all.contains("line 2: unknown verb \"no-such-verb\"")) << all.toStdString();
    EXPECT_TRUE(all.contains("line 3: t-pair takes 2 arguments (usage: t-pair A B), not 1"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("line 4:")) << all.toStdString();
}

TEST_F(RunnerTest, WaitsUntilTheDeviceHasSettled) {
    EXPECT_EQ(play("t-animate\nt-note after\n"), 0);
    // t-animate records nothing itself. The check that matters is the next one: the note must have
    // waited out the 60 ms.
    EXPECT_EQ(probe().played, QStringList{"after"});
    EXPECT_FALSE(probe().busyWhenPlayed);
}

TEST_F(RunnerTest, ADeviceThatNeverSettlesFailsTheStep) {
    // A timeout of 100 ms keeps the test short. The failure belongs to t-stuck, the step that left
    // the device busy, and the message names the busy test that held it up.
    EXPECT_EQ(play("t-stuck\nt-note never\n", 100), 1);
    EXPECT_TRUE(probe().played.isEmpty());
    EXPECT_TRUE(printed.last().contains("line 1: t-stuck: the device did not settle"))
        << printed.last().toStdString();
    EXPECT_TRUE(printed.last().contains("test probe"));
}

TEST_F(RunnerTest, AnEmptyScriptHolds) {
    EXPECT_EQ(play("# nothing\n"), 0);
}

TEST_F(RunnerTest, StoppedBeforeTheEndIsAFailure) {
    Runner runner(parseScript("t-stuck\nt-note never\n"));
    runner.setPrinter([this](const QString& line) { printed << line; });
    runner.start();
    QCoreApplication::processEvents();
    runner.stop("SIGTERM");
    // No events are processed after stop(), so it has to finish the run and print the reason
    // before it returns.
    EXPECT_TRUE(runner.isFinished());
    EXPECT_EQ(runner.exitStatus(), 1);
    EXPECT_TRUE(printed.last().contains("SIGTERM"));
}

} // namespace
