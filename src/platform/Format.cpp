#include "platform/Format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace corvane::platform::format {
namespace {

QString nonFinite(double value) {
    if (std::isnan(value)) return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

}  // namespace

QString g(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 6);
    if (ec != std::errc()) return {};
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString fixed(double value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    std::array<char, 400> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return {};
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString lld(std::int64_t value) { return QString::number(static_cast<qlonglong>(value)); }

bool parseDouble(const QString& text, double& out) {
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) return false;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+') ++begin;  // from_chars refuses a leading plus that people do type
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = withoutNegativeZero(value);
    return true;
}

}  // namespace corvane::platform::format
