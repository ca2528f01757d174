#include "support/ManualClock.h"

#include <QAnimationDriver>
#include <QCoreApplication>

namespace corvane::test {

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

ManualClock::ManualClock() : m_animations(std::make_unique<AnimationDriver>(*this)) { m_animations->install(); }

ManualClock::~ManualClock() { m_animations->uninstall(); }

void ManualClock::advance(qint64 milliseconds) {
    // Animations started since the last step reach the driver through posted calls (two rounds: the
    // thread's animation timer, then the unified timer): deliver them first, so that they start at the time
    // before this step.
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
    m_now += milliseconds;
    m_animations->advance();
    Q_EMIT advanced();
}

}  // namespace corvane::test
