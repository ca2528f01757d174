#pragma once
// A point in time as stored: seconds since 2001-01-01T00:00:00Z, kept as the double it is written as so
// that a value read and written again is unchanged.

#include <QDateTime>

#include <compare>

namespace corvane {

struct Date {
    /// Seconds between 1970-01-01 and 2001-01-01 (both UTC).
    static constexpr double kUnixOffset = 978307200.0;

    double sinceReference = 0;

    static Date now();
    static Date fromUnixSeconds(double seconds) { return Date{seconds - kUnixOffset}; }
    static Date fromDateTime(const QDateTime& dt);
    /// The far past used where nothing happened yet.
    static Date distantPast() { return Date{-63114076800.0}; }

    double unixSeconds() const { return sinceReference + kUnixOffset; }
    QDateTime toDateTime() const;
    Date addingSeconds(double seconds) const { return Date{sinceReference + seconds}; }

    auto operator<=>(const Date&) const = default;
};

}  // namespace corvane
