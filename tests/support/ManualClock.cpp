#include "support/ManualClock.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>

namespace corvane::test {

namespace {

/// Delivers the posted calls through which Qt's animation timers start and stop (they come in up to three
/// rounds: the animation, the thread's animation timer, the unified timer).
void settleAnimationTimers() {
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
}

}  // namespace

/// Drives the thread's animations from the manual clock instead of a real-time tick.
class ManualClock::AnimationDriver final : public QAnimationDriver {
public:
    explicit AnimationDriver(const ManualClock& clock) : m_clock(clock) {}
    /// Time since the animations started running, as the unified animation timer expects.
    qint64 elapsed() const override { return m_clock.nowMs() - m_startedAt; }

protected:
    void start() override {
        m_startedAt = m_clock.nowMs();
        QAnimationDriver::start();
    }

private:
    const ManualClock& m_clock;
    qint64 m_startedAt = 0;
};

/// An endless animation that keeps the driver running while the clock lives. Qt stops the driver whenever no
/// animation runs and then measures the gap until the next one on the wall clock; with the driver never
/// stopping, every animation sees only time that the test moved by hand, however loaded the machine is.
class ManualClock::Keepalive final : public QAbstractAnimation {
public:
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {}
};

ManualClock::ManualClock()
    : m_animations(std::make_unique<AnimationDriver>(*this)), m_keepalive(std::make_unique<Keepalive>()) {
    m_animations->install();
    m_keepalive->start();
    settleAnimationTimers();
    // The driver started at a wall-clock reading of the unified timer; one step now takes that reading in,
    // so that the first advance() moves animations by exactly its own amount.
    m_animations->advance();
}

ManualClock::~ManualClock() {
    m_keepalive->stop();
    m_animations->uninstall();
}

void ManualClock::advance(qint64 milliseconds) {
    // Animations started since the last step join the running timers through posted calls: deliver them
    // first, so that they start at the time before this step.
    settleAnimationTimers();
    m_now += milliseconds;
    m_animations->advance();
    Q_EMIT advanced();
}

}  // namespace corvane::test
