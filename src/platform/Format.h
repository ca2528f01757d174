#pragma once
// printf-style number formats as the C locale writes them, whatever the user's locale: Qt calls
// setlocale(LC_ALL, "") on start-up, so snprintf would write "2,5" under a German locale.

#include <QString>

#include <cstdint>

namespace corvane::platform::format {

/// "%g": six significant digits, trailing zeros dropped, exponent form for very large or small values.
QString g(double value);
/// "%.<decimals>f", e.g. fixed(2.345, 2) == "2.35" (the correctly rounded binary value, as printf does).
QString fixed(double value, int decimals);
/// "%.1f"
inline QString f1(double value) { return fixed(value, 1); }
/// "%.2f"
inline QString f2(double value) { return fixed(value, 2); }
/// "%lld"
QString lld(std::int64_t value);

/// `value`, with a negative zero made 0. Typed "-0" is the number 0, and a zero kept with its sign would be
/// stored as -0.0 and written "-0.00" by the fixed formats.
inline double withoutNegativeZero(double value) { return value == 0 ? 0.0 : value; }

/// Parses a number typed in C-locale form ("2.5", leading and trailing spaces allowed). Fails on anything
/// else, including non-finite results. A zero is read as 0, whatever its sign.
bool parseDouble(const QString& text, double& out);

}  // namespace corvane::platform::format
