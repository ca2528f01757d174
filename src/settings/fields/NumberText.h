#pragma once
// How the settings page's number fields write a stored double as text and read typed text back. Two
// forms: the length fields' plain form (a decimal point, a comma accepted for it, whole numbers without
// one) and the locale form of the other number fields (the user's decimal separator, no grouping). Plain
// functions, any thread.

#include <QLocale>
#include <QString>

#include <optional>

namespace corvane::settings {

/// A whole number as its digits ("24", "-3", "0" also for -0); any other number as the shortest text of
/// it rounded to 15 significant digits ("2.5", "0.125", "1e-07", and "210" for the 210.00000000000003 that
/// 210 mm gives back through inches: the digits past the 15th are conversion residue, not the user's).
/// Not a number gives "nan", an infinity "inf" or "-inf", a whole number beyond the 64-bit integers its
/// shortest text ("1e+20").
QString plainNumberText(double value);
/// Typed text in the plain form: every "," read as ".", and the whole text must be one decimal number
/// (sign and exponent allowed) with nothing before or after it; "-0" reads as 0. None for empty text, anything
/// else and numbers that are not finite.
std::optional<double> readPlainNumber(const QString& text);

/// `value` in `locale`'s decimal form as a person reads it: rounded to at most three fraction digits, no
/// trailing zeros, no group separators ("0.984" for 25 mm in inches, "17.5", "1920"). The text may stand for
/// a slightly different double, so a field showing it must not store it back unless the user edited it.
QString localeNumberText(double value, const QLocale& locale = QLocale());
/// Typed text in `locale`'s decimal form. Group separators are refused rather than skipped, so that "12,5"
/// in a locale with a decimal point never becomes 125; "-0" reads as 0 (a price typed so is stored as 0, not
/// -0.0). None for empty or unreadable text and for numbers that are not finite.
std::optional<double> readLocaleNumber(const QString& text, const QLocale& locale = QLocale());

}  // namespace corvane::settings
