/*
 * Judges one order row by chaining small predicates, each of which answers false at its first
 * breach. Texts are measured in characters, amounts by magnitude, and the nested cart lines and
 * totals by both their size as JSON and the amounts inside them. Nothing is changed or reported
 * beyond yes or no, and no state is kept between calls.
 */
#include "core/OrderBounds.h"

#include "services/CrmOrderBounds.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace corvane::backend {

namespace {

using services::crmCharacters;
using services::crmJsonCharacters;

bool given(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

// Only measures: a value that is missing, null or of another type passes here. The limit itself is
// allowed, so a limit of 1,000 admits 1,000 characters and refuses 1,001.
bool textWithin(const QJsonObject& row, const char* column, qsizetype most) {
    const QJsonValue value = row.value(QLatin1String(column));
    return !value.isString() || crmCharacters(value.toString().toUtf8()) <= most;
}

bool amountWithin(const QJsonValue& value, double most) {
    return value.isDouble() && std::isfinite(value.toDouble()) && std::abs(value.toDouble()) <= most;
}

/// Whether each amount `object` gives under the keys of `bounds` is within its bound.
bool amountsWithin(const QJsonObject& object, std::initializer_list<std::pair<const char*, double>> bounds) {
    for (const auto& [key, most] : bounds) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Only a missing key is skipped. A key present with null is no number and fails, unlike a
        // null "price_adjustment", which orderWithinBounds lets through.
        if (!value.isUndefined() && !amountWithin(value, most)) return false;
    }
    return true;
}

bool linesWithin(const QJsonValue& items) {
    if (!given(items)) return true;
    if (!items.isArray()) return false;
    const QJsonArray lines = items.toArray();
    // The size covers the whole list, including keys that no amount check looks at, and is tested
    // before the lines are walked. An empty list passes.
    if (crmJsonCharacters(QJsonDocument(lines)) > services::kCrmMostGrowingCharacters) return false;
    for (const QJsonValue& line : lines)
        if (!line.isObject() || !amountsWithin(line.toObject(), {{"price", services::kCrmMostPrice},
                                                                 {"quantity", services::kCrmMostQuantity},
                                                                 {"line_total", services::kCrmMostLineTotal}}))
            return false;
    return true;
}

bool totalsWithin(const QJsonValue& totals) {
    if (!given(totals)) return true;
    if (!totals.isObject()) return false;
    const QJsonObject object = totals.toObject();
    constexpr double most = services::kCrmMostTotal;
    return crmJsonCharacters(QJsonDocument(object)) <= services::kCrmMostTotalsCharacters &&
           amountsWithin(object,
                         {{"items", most}, {"adjustment", most}, {"net", most}, {"vat", most}, {"gross", most}});
}

}  // namespace

bool orderWithinBounds(const QJsonObject& row) {
    const QJsonValue adjustment = row.value(QLatin1String("price_adjustment"));
    return textWithin(row, "customer_name", services::kCrmMostNameCharacters) &&
           textWithin(row, "customer_email", services::kCrmMostEmailCharacters) &&
           textWithin(row, "notes", services::kCrmMostNotesCharacters) &&
           textWithin(row, "lightblue_xml", services::kCrmMostGrowingCharacters) &&
           (!given(adjustment) || amountWithin(adjustment, services::kCrmMostPrice)) &&
           linesWithin(row.value(QLatin1String("items"))) && totalsWithin(row.value(QLatin1String("totals")));
}

}  // namespace corvane::backend
