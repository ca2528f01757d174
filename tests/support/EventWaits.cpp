/*
 * Turns this thread's event loop until a condition holds; the two flushing functions each set a
 * marker behind the pending work and wait for it through waitUntil().
 */
#include "support/EventWaits.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane::test {

bool waitUntil(const std::function<bool()>& done, int msecs) { return QTest::qWaitFor(done, msecs); }

void runTimersDueWithin(std::chrono::milliseconds interval) {
    bool fired = false;
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
    // For 1000 ms the marker is due at 1101, past a coarse timer's latest 1050; the extra 1 ms
    // covers intervals below 10, whose tenth is 0.
    marker.start(interval + interval / 10 + std::chrono::milliseconds(1));
    if (!waitUntil([&fired] { return fired; }))
        ADD_FAILURE() << "a timer due in " << interval.count() << " ms did not fire within " << kPatienceMs << " ms";
}

void runPostedEvents() {
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    if (!waitUntil([&reached] { return reached; }))
        ADD_FAILURE() << "a call queued on this thread did not run within " << kPatienceMs << " ms";
}

}  // namespace corvane::test
