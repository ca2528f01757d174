#include "core/OrderBounds.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace corvane::backend {

namespace {

constexpr qsizetype kMostGrowingText = 8 * 1024 * 1024;

/// The code points of UTF-8 `text`: every byte but those that continue a character.
qsizetype codePoints(const QByteArray& text) {
    qsizetype count = 0;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

bool given(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

bool textWithin(const QJsonObject& row, const char* column, qsizetype most) {
    const QJsonValue value = row.value(QLatin1String(column));
    return !value.isString() || codePoints(value.toString().toUtf8()) <= most;
}

bool amountWithin(const QJsonValue& value, double most) {
    return value.isDouble() && std::isfinite(value.toDouble()) && std::abs(value.toDouble()) <= most;
}

/// Whether each amount `object` gives under the keys of `bounds` is within its bound.
bool amountsWithin(const QJsonObject& object, std::initializer_list<std::pair<const char*, double>> bounds) {
    for (const auto& [key, most] : bounds) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !amountWithin(value, most)) return false;
    }
    return true;
}

bool linesWithin(const QJsonValue& items) {
    if (!given(items)) return true;
    if (!items.isArray()) return false;
    const QJsonArray lines = items.toArray();
    if (codePoints(QJsonDocument(lines).toJson(QJsonDocument::Compact)) > kMostGrowingText) return false;
    for (const QJsonValue& line : lines)
        if (!line.isObject() ||
            !amountsWithin(line.toObject(), {{"price", 1e12}, {"quantity", 1e6}, {"line_total", 1e18}}))
            return false;
    return true;
}

bool totalsWithin(const QJsonValue& totals) {
    if (!given(totals)) return true;
    if (!totals.isObject()) return false;
    const QJsonObject object = totals.toObject();
    return codePoints(QJsonDocument(object).toJson(QJsonDocument::Compact)) <= 1000 &&
           amountsWithin(object,
                         {{"items", 1e25}, {"adjustment", 1e25}, {"net", 1e25}, {"vat", 1e25}, {"gross", 1e25}});
}

}  // namespace

bool orderWithinBounds(const QJsonObject& row) {
    const QJsonValue adjustment = row.value(QLatin1String("price_adjustment"));
    return textWithin(row, "customer_name", 1000) && textWithin(row, "customer_email", 320) &&
           textWithin(row, "notes", 100000) && textWithin(row, "lightblue_xml", kMostGrowingText) &&
           (!given(adjustment) || amountWithin(adjustment, 1e12)) && linesWithin(row.value(QLatin1String("items"))) &&
           totalsWithin(row.value(QLatin1String("totals")));
}

}  // namespace corvane::backend
