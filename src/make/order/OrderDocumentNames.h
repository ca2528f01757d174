#pragma once
// The names and numbers the order documents carry, shared by the cart's exports and the make run: the day
// stamp, the order number, the long date under the PDF's heading and the file name the cart proposes.
// Pure functions; any thread.

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace corvane::make {

/// `when` as "yyyy-MM-dd" in the local time zone.
QString dayStamp(const QDateTime& when);
/// The day stamp, "-" and the number of cart lines with at least three digits: "2027-03-03-007".
QString orderNumber(const QDateTime& when, std::int64_t lineCount);
/// `when`'s date in the long date style of the user's locale, without the time or the weekday ("15 December 2026").
QString longDateText(const QDateTime& when);
/// "Order - " and the customer name trimmed of white space and line breaks, or "Order" when that is empty,
/// made safe as a file name.
QString proposedOrderBaseName(const QString& customerName);

}  // namespace corvane::make
