#pragma once
// The desktop session's requests to stop the application: SIGTERM (log-out, `kill`, `systemctl --user stop`),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal went away). Their handler does nothing but write the
// signal's number to a pipe, the one thing a signal handler may safely do; a socket notifier on the main thread
// reads it and emits `stopRequested` there, from the event loop, so that the application can end as its Quit
// does. One instance at a time, made on the main thread; it puts the previous handlers back when it goes.

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

namespace corvane::platform {

class SessionSignals : public QObject {
    Q_OBJECT
public:
    /// The signals answered, in this order.
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    /// Installs the handlers. Should the pipe not open, none is installed and the signals keep their previous
    /// handling (`isActive()` false).
    explicit SessionSignals(QObject* parent = nullptr);
    ~SessionSignals() override;

    bool isActive() const { return m_notifier != nullptr; }
    /// The number of the first stop request that reached the main thread; 0 while none has.
    int firstRequest() const { return m_first; }

Q_SIGNALS:
    /// A stop was requested by `signalNumber`; emitted once per signal received, on the main thread. A receiver
    /// must not delete this object.
    void stopRequested(int signalNumber);

private:
    void readRequests();

    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[std::size(kSignals)] = {};
    int m_first = 0;
};

}  // namespace corvane::platform
