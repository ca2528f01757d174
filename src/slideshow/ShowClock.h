#pragma once
// The time a slideshow runs on: a steady clock for every deadline of the show (each computed from the show's
// start, never from the last wake-up, so that a slow load does not make the show drift against its music),
// the wall clock for the times the Show screen displays, and one-shot deadlines that call back on the clock's
// thread. The product runs on SystemShowClock; tests and offline rendering advance a ManualShowClock by hand.

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QTimer;

namespace corvane::slideshow {

class ShowClock {
public:
    using TimerId = std::uint64_t;

    virtual ~ShowClock() = default;

    /// Seconds on the steady clock (never jumps, unrelated to the date).
    virtual double now() const = 0;
    /// The current date and time.
    virtual QDateTime wallNow() const = 0;
    /// Calls `action` once, on the clock's thread, when the steady clock reaches `deadline`; a deadline already
    /// past calls it as soon as control returns to the clock. Deadlines due together run in the order set.
    virtual TimerId at(double deadline, std::function<void()> action) = 0;
    /// Forgets a deadline that has not run yet; harmless for one that ran or was cancelled.
    virtual void cancel(TimerId id) = 0;
};

/// The steady clock of the machine, with deadlines as precise timers of the event loop. Lives on the thread
/// that made it (the main thread).
class SystemShowClock final : public QObject, public ShowClock {
    Q_OBJECT
public:
    explicit SystemShowClock(QObject* parent = nullptr);
    ~SystemShowClock() override;

    double now() const override;
    QDateTime wallNow() const override;
    TimerId at(double deadline, std::function<void()> action) override;
    void cancel(TimerId id) override;

private:
    void arm(TimerId id, double deadline);

    struct Pending {
        double deadline;
        std::function<void()> action;
        QTimer* timer;
    };
    std::map<TimerId, Pending> m_pending;
    TimerId m_nextID = 1;
};

/// A clock that stands still until its owner moves it: deadlines run inside advanceTo(), in deadline order,
/// each with the clock set to its deadline. Single thread.
class ManualShowClock final : public ShowClock {
public:
    /// Starts at steady time `start` and at the wall time `wallStart`.
    explicit ManualShowClock(double start = 0,
                             QDateTime wallStart = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));

    double now() const override { return m_now; }
    QDateTime wallNow() const override;
    TimerId at(double deadline, std::function<void()> action) override;
    void cancel(TimerId id) override;

    /// Runs every deadline up to `time` (those that the actions set too), then stands at `time` (or stays where it
    /// is when that is earlier).
    void advanceTo(double time);
    void advanceBy(double seconds) { advanceTo(m_now + seconds); }
    /// The earliest deadline waiting; none when nothing waits.
    std::optional<double> nextDeadline() const;
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        double deadline;
        TimerId id;
        std::function<void()> action;
    };
    std::vector<Pending> m_pending;
    double m_now;
    double m_start;
    QDateTime m_wallStart;
    TimerId m_nextID = 1;
};

}  // namespace corvane::slideshow
