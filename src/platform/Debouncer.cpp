/*
 * Keeps a deadline on the clock and treats both the timer's timeout and the clock's `advanced` as
 * mere prompts to compare it with the time now.
 */
#include "platform/Debouncer.h"

namespace corvane::platform {

Debouncer::Debouncer(int delayMs, std::function<void()> action, const Clock& clock)
    : m_delayMs(delayMs), m_action(std::move(action)), m_clock(clock) {
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, &m_wake, [this] { runIfDue(); });
    QObject::connect(&m_clock, &Clock::advanced, &m_wake, [this] { runIfDue(); });
}

void Debouncer::start() {
    m_deadline = m_clock.nowMs() + m_delayMs;
    m_wake.start(m_delayMs);
}

void Debouncer::stop() {
    m_deadline.reset();
    m_wake.stop();
}

void Debouncer::runIfDue() {
    if (!m_deadline) return;
    const qint64 left = *m_deadline - m_clock.nowMs();
    if (left > 0) {
        // Woken early by the clock's scale: with 30 ms left, sleep those 30 and look again.
        m_wake.start(static_cast<int>(left));
        return;
    }
    // Cleared before the action runs, so that the action may call start() and keep its new wait.
    m_deadline.reset();
    m_wake.stop();
    m_action();
}

}  // namespace corvane::platform
