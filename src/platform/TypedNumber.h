#pragma once
// The one reader of numbers that people type into fields (prices, amounts, lengths, rates, counts): the
// written forms the fields use and how each is read. Each field keeps its own rule for blanks around the
// text and for empty text; this reads what remains. Pure functions, any thread.

#include <QLocale>
#include <QString>

#include <optional>

namespace corvane::platform {

/// The written form a field reads typed numbers in.
enum class NumberSyntax {
    /// As the C library reads a number in the C locale ("12.5", "-3", "1e3", a leading "+"), with every ","
    /// taken as the decimal point: whatever the user's locale.
    decimalPointOrComma,
    /// The locale's own form, its decimal separator and either minus sign; group separators are refused, so
    /// that "12,5" in a locale with a decimal point never becomes 125.
    locale,
    /// The locale's own form, group separators allowed where the locale puts them ("1,234.5").
    localeGrouped,
};

/// `text` read whole in `syntax` (`locale` for the locale forms): none for anything else, for an empty text and
/// for a number that is not finite. A zero is read as 0, whatever its sign, so that "-0" is never stored as
/// -0.0. White space at either end is skipped: a field that refuses it, or trims less, checks first.
std::optional<double> readTypedNumber(const QString& text, NumberSyntax syntax, const QLocale& locale = QLocale());

}  // namespace corvane::platform
