#include "services/sync/ServerClock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

namespace corvane::services::sync {

namespace {

/// The server states its time in whole seconds: its time as it answered was up to a second after that, half a
/// second on average.
constexpr qint64 kStatedResolutionMs = 1000;

qint64 systemSteady() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

}  // namespace

ServerClock::ServerClock(SyncClocks clocks, qint64 offset) : m_clocks(std::move(clocks)), m_offset(offset) {}

qint64 ServerClock::wall() const { return m_clocks.wall ? m_clocks.wall() : QDateTime::currentMSecsSinceEpoch(); }

qint64 ServerClock::steady() const { return m_clocks.steady ? m_clocks.steady() : systemSteady(); }

qint64 ServerClock::estimate() const {
    const qint64 own = wall();
    QMutexLocker lock(&m_mutex);
    if (!m_bounds) return own + m_offset;
    const qint64 ran = steady();
    return std::clamp(own, ran + m_bounds->least, ran + m_bounds->most);
}

qint64 ServerClock::now() {
    const qint64 estimated = estimate();
    QMutexLocker lock(&m_mutex);
    m_lastGiven = m_lastGiven == std::numeric_limits<qint64>::min() ? estimated : std::max(estimated, m_lastGiven + 1);
    return m_lastGiven;
}

void ServerClock::heard(qint64 statedMs, qint64 sentAt) {
    const qint64 answeredAt = steady();
    // The server answered after the request left and before its answer came, at the time it stated or up to a second
    // after it.
    Bounds told{statedMs - answeredAt, statedMs + kStatedResolutionMs - sentAt};
    QMutexLocker lock(&m_mutex);
    // Each answer narrows what the earlier ones told. Bounds that no longer meet say the server's clock was set since
    // (or the steady clock ran apart from it): the latest answer alone tells then.
    if (m_bounds && std::max(m_bounds->least, told.least) <= std::min(m_bounds->most, told.most))
        told = {std::max(m_bounds->least, told.least), std::min(m_bounds->most, told.most)};
    m_bounds = told;
}

qint64 ServerClock::offset() const {
    const qint64 server = estimate();
    return server - wall();
}

bool ServerClock::heardThisRun() const {
    QMutexLocker lock(&m_mutex);
    return m_bounds.has_value();
}

std::optional<qint64> httpDateMs(const QByteArray& value) {
    // The form every server sends ends in "GMT", which the platform's reader of these dates does not take as a zone.
    QString text = QString::fromLatin1(value.trimmed());
    if (text.endsWith(QLatin1String(" GMT"))) text = text.chopped(4) + QStringLiteral(" +0000");
    const QDateTime stated = QDateTime::fromString(text, Qt::RFC2822Date);
    return stated.isValid() ? std::optional<qint64>(stated.toMSecsSinceEpoch()) : std::nullopt;
}

}  // namespace corvane::services::sync
