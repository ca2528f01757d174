/*
 * Turns doubles into field text and typed text back into doubles, in a plain and a locale form.
 * Writing rounds for display, so the text may read back as a slightly different double. Reading
 * leaves the parsing to platform::readTypedNumber.
 */
#include "settings/fields/NumberText.h"

#include "platform/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace corvane::settings {

namespace {

/// 2^63: the 64-bit integers are -2^63 up to (not including) 2^63.
constexpr double int64Limit = 9223372036854775808.0;

// Without a precision, to_chars gives the fewest digits that read back as the same double; the
// fallback's 17 digits also preserve it.
QString shortestText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, end - buffer);
}

}  // namespace

QString plainNumberText(double value) {
    if (!std::isfinite(value)) return shortestText(value);
    // The range is tested before the cast because converting a double outside the 64-bit range is
    // undefined. The upper bound is exclusive since 2^63 itself does not fit. The cast also drops
    // the sign of -0.0.
    if (std::trunc(value) == value)
        return value >= -int64Limit && value < int64Limit ? QString::number(static_cast<std::int64_t>(value))
                                                          : shortestText(value);
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (error != std::errc()) return shortestText(value);
    return QString::fromLatin1(buffer, end - buffer);
}

std::optional<double> readPlainNumber(const QString& text) {
    // The whole text must be the number: blanks around it are refused, not skipped.
    if (text != text.trimmed()) return std::nullopt;
    return platform::readTypedNumber(text, platform::NumberSyntax::decimalPointOrComma);
}

QString localeNumberText(double value, const QLocale& locale) {
    QLocale plain = locale;
    // Adding the flag to the existing options keeps the locale's other choices.
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    if (!std::isfinite(value)) return plain.toString(value, 'f', QLocale::FloatingPointShortest);
    QString text = plain.toString(value, 'f', 3);
    const QString point = plain.decimalPoint();
    const QString zero = plain.zeroDigit();
    // The loop stops at the decimal point, so 1920.000 becomes "1920." and then "1920", keeping
    // its own last zero.
    if (text.contains(point)) {
        while (text.endsWith(zero)) text.chop(zero.size());
        if (text.endsWith(point)) text.chop(point.size());
    }
    // A small negative number rounds to zero, which reads better without its sign.
    if (text == plain.negativeSign() + zero) return zero;
    return text;
}

std::optional<double> readLocaleNumber(const QString& text, const QLocale& locale) {
    return platform::readTypedNumber(text, platform::NumberSyntax::locale, locale);
}

}  // namespace corvane::settings
