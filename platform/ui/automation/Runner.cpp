/*
 * Plays a script step by step on Qt's event loop and reports how it ended. start() checks the
 * whole script before anything runs, then playNext() runs one handler and starts the poller.
 * poll() waits until the device has settled and calls playNext() again, until the steps run out,
 * one fails or stop() is called. Each of these ends goes through finish(), which sets the status
 * and emits finished once.
 */
#include "platform/ui/automation/Runner.h"

#include "platform/ui/automation/Lookup.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace plat::automation {

namespace {

// The device counts as settled after this many polls in a row, over at least this long, with
// nothing busy: events posted by one poll's work are handled before the next poll, and short
// timers a step started come due.
constexpr int kQuietPolls = 3;
// The time is usually the longer of the two bounds: with polls 5 ms apart, the third quiet one
// comes about 10 ms after the first, so polling goes on to about 30 ms. When the event loop is
// slow, the count of polls decides.
constexpr int kQuietMilliseconds = 30;
constexpr int kPollMilliseconds = 5;

} // namespace

Runner::Runner(Script script, QObject* parent)
    : QObject(parent), m_script(std::move(script)), m_print(&Runner::printToStandardOutput) {
    m_poller.setInterval(kPollMilliseconds);
    connect(&m_poller, &QTimer::timeout, this, &Runner::poll);
}

void Runner::printToStandardOutput(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // Flushed line by line, so the log shows the step in progress even when output goes to a pipe
    // or the program dies in that step.
    std::fflush(stdout);
}

// Gathers all problems instead of stopping at the first, so a script can be corrected in one go.
// An unknown verb skips the argument test, as there is no count to compare with.
QStringList Runner::check() const {
    QStringList problems = m_script.errors;
    for (const Step& step : m_script.steps) {
        const Verb* verb = findVerb(step.verb);
        if (!verb) {
            problems
                << QStringLiteral("line %1: unknown verb %2").arg(step.line).arg(quoted(step.verb));
            continue;
        }
        if (step.args.size() != verb->argumentCount) {
            problems << QStringLiteral("line %1: %2 takes %3 (usage: %4%5), not %6")
                            .arg(step.line)
                            .arg(verb->name)
                            .arg(verb->argumentCount == 1
                                     ? QStringLiteral("1 argument")
                                     : QStringLiteral("%1 arguments").arg(verb->argumentCount))
                            .arg(verb->name)
                            .arg(verb->usage.isEmpty() ? QString() : u' ' + verb->usage)
                            .arg(step.args.size());
        }
    }
    return problems;
}

QString Runner::describe(const Step& step) const {
    return QStringLiteral("line %1: %2").arg(step.line).arg(step.text);
}

void Runner::start() {
    if (m_started)
        return;
    m_started = true;
    const QStringList problems = check();
    if (!problems.isEmpty()) {
        for (const QString& p : problems)
            m_print(QStringLiteral("automation: ") + p);
        // Reported from the event loop, as a played run is.
        QTimer::singleShot(0, this, [this] {
            finish(1, QStringLiteral("automation: the script was not played"));
        });
        return;
    }
    // Deferred so that the first step runs after start() has returned. With this as context, the
    // call is dropped if the Runner is destroyed first.
    QTimer::singleShot(0, this, &Runner::playNext);
}

void Runner::stop(const QString& reason) {
    if (m_finished)
        return;
    m_poller.stop();
    finish(1, QStringLiteral("automation: stopped before the end (%1) after %2 of %3 steps")
                  .arg(reason)
                  .arg(m_next)
                  .arg(m_script.steps.size()));
}

void Runner::playNext() {
    if (m_finished)
        return;
    if (m_next >= int(m_script.steps.size())) {
        finish(0, QStringLiteral("automation: %1 steps, every expectation held")
                      .arg(m_script.steps.size()));
        return;
    }
    const Step& step = m_script.steps[std::size_t(m_next)];
    m_print(QStringLiteral("[%1/%2] %3")
                .arg(m_next + 1)
                .arg(m_script.steps.size())
                .arg(describe(step)));
    const Verb* verb = findVerb(step.verb);
    // Stands as the result when no verb or handler is found, so such a step fails and is not
    // passed over.
    StepResult result = StepResult::fail(QStringLiteral("the verb has no handler"));
    try {
        if (verb && verb->handler)
            result = verb->handler(step);
    } catch (const std::exception& e) {
        result = StepResult::fail(
            QStringLiteral("the step threw: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // Counted before the result is looked at: from here on m_next is the number of steps played,
    // which stop() prints, and m_next - 1 is the step that poll() names on a timeout.
    ++m_next;
    if (!result.held()) {
        finish(1,
               QStringLiteral("automation: FAILED at %1: %2").arg(describe(step), result.reason()));
        return;
    }
    // Each step gets its own settling time and starts with no quiet polls, so calm left over from
    // the step before does not count.
    m_quietPolls = 0;
    m_settling.start();
    m_quietSince.invalidate();
    m_poller.start();
}

void Runner::poll() {
    QString who;
    if (anyBusy(&who)) {
        m_quietPolls = 0;
        m_quietSince.invalidate();
        // m_settling runs from the end of the step and quiet spells do not restart it, so a device
        // that keeps turning busy again also runs out of time.
        if (m_settling.elapsed() > m_settleTimeoutMs) {
            m_poller.stop();
            const Step& step = m_script.steps[std::size_t(m_next - 1)];
            finish(1, QStringLiteral("automation: FAILED at %1: the device did not settle within "
                                     "%2 ms (%3 still busy)")
                          .arg(describe(step))
                          .arg(m_settleTimeoutMs)
                          .arg(who));
        }
        return;
    }
    if (!m_quietSince.isValid())
        m_quietSince.start();
    if (++m_quietPolls < kQuietPolls || m_quietSince.elapsed() < kQuietMilliseconds)
        return;
    // Stopped before the next step, because a handler may process events itself, as pickContact
    // does, and a poll arriving then would start another step inside it.
    m_poller.stop();
    playNext();
}

void Runner::finish(int status, const QString& line) {
    if (m_finished)
        return;
    // Set before printing and emitting, so a slot on finished that calls stop() returns at once
    // and cannot report a second end.
    m_finished = true;
    m_status = status;
    m_print(line);
    emit finished(status);
}

} // namespace plat::automation
