/*
 * Real signals are raised in the test process to check that TerminationSignals passes them on as a
 * Qt signal from the event loop. The second test checks that only one watcher is active at a time.
 */
#include "platform/ui/device/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using plat::device::TerminationSignals;

TEST(TerminationSignalsTest, SigtermAndSigintArriveOnTheEventLoop) {
    TerminationSignals watcher;
    ASSERT_TRUE(watcher.isWatching());
    std::vector<int> received;
    QObject::connect(&watcher, &TerminationSignals::terminationRequested,
                     [&](int n) { received.push_back(n); });
    for (int number : {SIGTERM, SIGINT}) {
        received.clear();
        ASSERT_EQ(::raise(number), 0);
        // raise() returns only after the handler has run, so an empty list here shows that
        // delivery was put off until the event loop turns.
        EXPECT_TRUE(received.empty()); // not inside the handler
        const QDeadlineTimer guard(10000);
        while (received.empty() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(received, std::vector<int>{number});
    }
}

TEST(TerminationSignalsTest, OneWatcherAtATime) {
    TerminationSignals first;
    EXPECT_TRUE(first.isWatching());
    {
        TerminationSignals second;
        EXPECT_FALSE(second.isWatching());
    }
    EXPECT_TRUE(first.isWatching()); // the second going away left the first in place
    bool got = false;
    QObject::connect(&first, &TerminationSignals::terminationRequested, [&](int) { got = true; });
    // Had the second watcher's destructor removed the handler, the default action of SIGTERM would
    // end the test process here.
    ASSERT_EQ(::raise(SIGTERM), 0);
    const QDeadlineTimer guard(10000);
    while (!got && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(got);
}

} // namespace
