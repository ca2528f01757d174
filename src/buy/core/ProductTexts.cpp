#include "buy/core/ProductTexts.h"

#include "model/AppSettings.h"
#include "platform/Format.h"

#include <cmath>

namespace corvane::buy::products {

QString sizeNumberText(double inches) {
    const double whole = std::round(inches);
    // Whole lengths print without a decimal point; the integer text avoids "%g"'s exponent form.
    if (whole == inches && std::abs(whole) < 1e15) return QString::number(static_cast<qint64>(whole));
    return platform::format::f1(inches);
}

QString priceSuffix(const AppSettings& settings, double price) {
    if (!(price > 0)) return {};
    return QStringLiteral(" · ") + settings.formatCurrency(price);
}

QString sizeText(const AlbumSize& size) {
    return sizeNumberText(size.widthInches) + QStringLiteral(" × ") + sizeNumberText(size.heightInches) +
           QStringLiteral(" in");
}

}  // namespace corvane::buy::products
