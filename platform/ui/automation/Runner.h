#pragma once

#include "platform/ui/automation/ScriptParser.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace plat::automation {

// Plays a script from the event loop: each step once the one before has settled (Qt's events
// processed, no area busy, timers that were due fired), printing each step. Ends with
// finished(0) when every step held, finished(1) at the first that failed, naming it.
class Runner : public QObject {
    Q_OBJECT
public:
    using Printer = std::function<void(const QString& line)>;

    explicit Runner(Script script, QObject* parent = nullptr);

    // Every problem found before anything runs: lines that could not be read, unknown verbs,
    // wrong numbers of arguments. Empty when the script can be played.
    QStringList check() const;

    // Lines go to standard output by default.
    void setPrinter(Printer printer) { m_print = std::move(printer); }
    // How long the device may stay busy after a step before the step fails.
    void setSettleTimeout(int milliseconds) { m_settleTimeoutMs = milliseconds; }

    // Starts playing from the event loop; returns at once.
    void start();
    // Stops a run that is under way (the process is ending): finished(1).
    void stop(const QString& reason);

    bool isFinished() const { return m_finished; }
    int exitStatus() const { return m_status; }

    // Prints to standard output, flushed, one line.
    static void printToStandardOutput(const QString& line);

signals:
    void finished(int status);

private:
    void playNext();
    void poll();
    void finish(int status, const QString& line);
    QString describe(const Step& step) const;

    Script m_script;
    Printer m_print;
    int m_next = 0;
    int m_settleTimeoutMs = 10000;
    int m_quietPolls = 0;
    bool m_finished = false;
    bool m_started = false;
    int m_status = -1;
    QTimer m_poller;
    QElapsedTimer m_settling;
    QElapsedTimer m_quietSince;
};

} // namespace plat::automation
