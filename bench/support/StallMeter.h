#pragma once
// How long the main thread was kept from its events: the longest gap between ticks of a timer on it, less
// the timer's interval, while the meter lives. Made and read on the main thread.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace corvane::bench {

class StallMeter {
public:
    static constexpr int kIntervalMs = 4;

    StallMeter() {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(kIntervalMs);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_ticks.start();
    }
    double stallMs() const {
        const qint64 last = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
        return std::max(0.0, last / 1e6 - kIntervalMs);
    }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
};

}  // namespace corvane::bench
