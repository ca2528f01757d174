/*
 * Reads a typed number either through the shared parser after turning commas into points, or
 * through QLocale, whose options decide whether grouping is accepted.
 */
#include "platform/TypedNumber.h"

#include "platform/Format.h"

#include <cmath>

namespace corvane::platform {

std::optional<double> readTypedNumber(const QString& text, NumberSyntax syntax, const QLocale& locale) {
    if (syntax == NumberSyntax::decimalPointOrComma) {
        QString decimal = text;
        decimal.replace(QLatin1Char(','), QLatin1Char('.'));
        double value = 0;
        if (!format::parseDouble(decimal, value)) return std::nullopt;
        return value;
    }
    // For localeGrouped the passed locale's options stay untouched, including a
    // RejectGroupSeparator it already carries.
    QLocale reading = locale;
    if (syntax == NumberSyntax::locale)
        reading.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = reading.toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return format::withoutNegativeZero(value);
}

}  // namespace corvane::platform
