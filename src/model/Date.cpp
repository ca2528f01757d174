/*
 * Converts between Qt's milliseconds and the stored seconds; both factories go through
 * fromUnixSeconds, which shifts the epoch to 2001.
 */
#include "model/Date.h"

#include <cmath>

namespace corvane {

Date Date::now() {
    return fromUnixSeconds(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

Date Date::fromDateTime(const QDateTime& dt) {
    return fromUnixSeconds(static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const {
    // Rounding keeps a product just below a whole millisecond from dropping to the previous one.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(unixSeconds() * 1000.0)), Qt::UTC);
}

}  // namespace corvane
