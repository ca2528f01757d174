/*
 * Runs one-shot deadlines on two clocks, one driven by event loop timers and one moved by hand.
 * Both keep pending actions under increasing ids and remove an entry before running its action, so
 * an action may set or cancel deadlines freely. The system clock checks the time again on each
 * wake-up and rearms when it is early.
 */
#include "slideshow/ShowClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::slideshow {

namespace {
/// One steady time base for every SystemShowClock of the process.
const QElapsedTimer& steadyBase() {
    static const QElapsedTimer base = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return base;
}
}  // namespace

// Starts the shared time base now if no earlier clock did, so its zero is not put off until the
// first reading.
SystemShowClock::SystemShowClock(QObject* parent) : QObject(parent) { steadyBase(); }

SystemShowClock::~SystemShowClock() = default;  // the timers are children and go with the clock

double SystemShowClock::now() const { return double(steadyBase().nsecsElapsed()) / 1e9; }

QDateTime SystemShowClock::wallNow() const { return QDateTime::currentDateTime(); }

ShowClock::TimerId SystemShowClock::at(double deadline, std::function<void()> action) {
    const TimerId id = m_nextID++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    m_pending.emplace(id, Pending{deadline, std::move(action), timer});
    connect(timer, &QTimer::timeout, this, [this, id] {
        const auto it = m_pending.find(id);
        if (it == m_pending.end()) return;
        // Timers may wake a little early; never run an action before its deadline.
        if (now() < it->second.deadline) return arm(id, it->second.deadline);
        // The action is moved out and its entry erased before the call, since the action may
        // change the map. The timer is still emitting its signal here, hence deleteLater rather
        // than an immediate delete.
        std::function<void()> action = std::move(it->second.action);
        it->second.timer->deleteLater();
        m_pending.erase(it);
        action();
    });
    arm(id, deadline);
    return id;
}

void SystemShowClock::arm(TimerId id, double deadline) {
    // Rounded up to whole milliseconds: 2.0004 s left becomes 2001 ms, where rounding down would
    // wake too early and rearm.
    const double milliseconds = std::ceil((deadline - now()) * 1000.0);
    // A past deadline or one that is not a number becomes 0 ms. One beyond the int range, about
    // 24.8 days, wakes at that limit and is armed again for the rest.
    const double bounded =
        std::clamp(std::isnan(milliseconds) ? 0.0 : milliseconds, 0.0, double(std::numeric_limits<int>::max()));
    m_pending.at(id).timer->start(int(bounded));
}

void SystemShowClock::cancel(TimerId id) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    it->second.timer->stop();
    it->second.timer->deleteLater();
    m_pending.erase(it);
}

ManualShowClock::ManualShowClock(double start, QDateTime wallStart)
    : m_now(start), m_start(start), m_wallStart(std::move(wallStart)) {}

QDateTime ManualShowClock::wallNow() const {
    // Wall time moves with the steady time: 1.5 s after the start gives the start time plus 1500
    // ms.
    return m_wallStart.addMSecs(qint64(std::llround((m_now - m_start) * 1000.0)));
}

ShowClock::TimerId ManualShowClock::at(double deadline, std::function<void()> action) {
    const TimerId id = m_nextID++;
    m_pending.push_back({deadline, id, std::move(action)});
    return id;
}

void ManualShowClock::cancel(TimerId id) {
    std::erase_if(m_pending, [id](const Pending& pending) { return pending.id == id; });
}

std::optional<double> ManualShowClock::nextDeadline() const {
    if (m_pending.empty()) return std::nullopt;
    return std::min_element(m_pending.begin(), m_pending.end(),
                            [](const Pending& a, const Pending& b) { return a.deadline < b.deadline; })
        ->deadline;
}

void ManualShowClock::advanceTo(double time) {
    for (;;) {
        // The earliest deadline, the first set among equals.
        auto next = m_pending.end();
        // Searched afresh on each pass because the action just run may have added or removed
        // entries, which invalidates iterators.
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->deadline <= time && (next == m_pending.end() || it->deadline < next->deadline ||
                                         (it->deadline == next->deadline && it->id < next->id)))
                next = it;
        if (next == m_pending.end()) break;
        // A deadline set in the past runs without moving the clock back.
        m_now = std::max(m_now, next->deadline);
        std::function<void()> action = std::move(next->action);
        m_pending.erase(next);
        action();
    }
    m_now = std::max(m_now, time);
}

}  // namespace corvane::slideshow
