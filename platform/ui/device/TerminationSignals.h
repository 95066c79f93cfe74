#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace plat::device {

// SIGTERM and SIGINT, turned into a signal on the main thread: the handler only writes the
// signal's number to a pipe (the one thing a handler may safely do); a socket notifier reads
// it in the event loop. One watcher at a time; the default handlers come back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace plat::device
