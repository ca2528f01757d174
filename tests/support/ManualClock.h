#pragma once
// A clock that moves only when the test says: code that waits on a platform::Clock (hand it this one), and
// every Qt animation of the thread while it lives (fades, slides), see the same time. Main thread; one at a
// time.

#include "platform/Clock.h"

#include <memory>

namespace corvane::test {

class ManualClock final : public platform::Clock {
public:
    ManualClock();
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    /// Moves time forward: waits on this clock that became due run, and animations step to the new time.
    void advance(qint64 milliseconds);

private:
    class AnimationDriver;
    class Keepalive;
    qint64 m_now = 0;
    std::unique_ptr<AnimationDriver> m_animations;
    std::unique_ptr<Keepalive> m_keepalive;
};

}  // namespace corvane::test
