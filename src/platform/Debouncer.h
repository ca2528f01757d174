#pragma once
// A single-shot wait measured on a Clock: `start()` (re)arms it for the delay from now, and its action runs
// once that much time has passed on the clock without another `start()`. The steady clock makes it a plain
// debounce timer; a clock moved by hand makes it run exactly when a test says. Lives on the thread that
// made it (its action runs there); the clock must outlive it.

#include "platform/Clock.h"

#include <QTimer>

#include <functional>
#include <optional>

namespace corvane::platform {

class Debouncer {
public:
    Debouncer(int delayMs, std::function<void()> action, const Clock& clock = Clock::steady());

    /// Arms the wait for the delay from now, replacing a wait already running.
    void start();
    /// Disarms the wait; the action does not run.
    void stop();
    /// True between `start()` and the action (or `stop()`).
    bool isActive() const { return m_deadline.has_value(); }
    int delayMs() const { return m_delayMs; }

private:
    /// Runs the action when the deadline has passed on the clock, else wakes up again when it is due.
    void runIfDue();

    int m_delayMs;
    std::function<void()> m_action;
    const Clock& m_clock;
    std::optional<qint64> m_deadline;
    QTimer m_wake;  // real-time wake-up; the clock decides whether the wait is over
};

}  // namespace corvane::platform
