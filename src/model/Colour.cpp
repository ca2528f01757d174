#include "model/Colour.h"

#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane {
namespace {

bool isTrimmed(QChar c) { return c == u'#' || c == u' '; }

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// A text scanner's hexadecimal scan: white space skipped, optional 0x, digits up to the first non-digit.
// The value saturates instead of wrapping; only six-character texts use it, so it never gets near.
std::uint32_t scanHex(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0) break;
        value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(d), 0xFFFFFFFFu);
    }
    return static_cast<std::uint32_t>(value);
}

int component255(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::round(value * 255.0), 0.0, 255.0));
}

}  // namespace

QColor parseHexColour(const QString& text) {
    const QString rest = platform::trimmedBy(text, isTrimmed);

    const std::uint32_t value = scanHex(rest);
    if (rest.size() != 6) return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    // Whole 8-bit components keep n/255 exact in QColor's 16-bit storage.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QString hexColourString(double red, double green, double blue) {
    return QStringLiteral("#%1%2%3")
        .arg(component255(red), 2, 16, QLatin1Char('0'))
        .arg(component255(green), 2, 16, QLatin1Char('0'))
        .arg(component255(blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString hexColourString(const QColor& colour) {
    if (!colour.isValid()) return hexColourString(1.0, 1.0, 1.0);
    const QColor rgb = colour.toRgb();
    return hexColourString(double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF()));
}

}  // namespace corvane
