/*
 * Filters the settings' digital options into lists and builds the texts that show counts and
 * prices. The three list functions share one filter, which drops disabled options before its own
 * test runs, and digitalCartLabel uses the per-file list for its fallback price. Nothing is
 * cached, so each call reads the settings as they stand.
 */
#include "buy/core/DigitalPricing.h"

#include "model/AppSettings.h"

#include <algorithm>
#include <iterator>

namespace corvane::buy {
namespace {

const QString kSeparator = QStringLiteral(" · ");

// The test is a plain function pointer, so the lambdas passed here must capture nothing.
std::vector<DigitalOption> enabledWhere(const AppSettings& settings, bool (*keep)(const DigitalOption&)) {
    std::vector<DigitalOption> options;
    std::copy_if(settings.digitalOptions.begin(), settings.digitalOptions.end(), std::back_inserter(options),
                 [&](const DigitalOption& option) { return option.enabled && keep(option); });
    return options;
}

}  // namespace

std::vector<DigitalOption> enabledDigitalOptions(const AppSettings& settings) {
    return enabledWhere(settings, [](const DigitalOption&) { return true; });
}

std::vector<DigitalOption> perImageDigitalOptions(const AppSettings& settings) {
    return enabledWhere(settings, [](const DigitalOption& option) { return option.perImage; });
}

std::vector<DigitalOption> singleItemDigitalOptions(const AppSettings& settings) {
    return enabledWhere(settings, [](const DigitalOption& option) { return !option.perImage; });
}

QString digitalCartLabel(const AppSettings& settings, std::int64_t count) {
    const QString text = QStringLiteral("Add ") + QString::number(count) + QStringLiteral(" to cart");
    // A tier priced at 0 falls through to the per-file price instead of ending the label with a
    // zero amount.
    if (const auto tier = settings.digitalPriceTier(count); tier && tier->price > 0)
        return text + kSeparator + settings.formatCurrency(tier->price);
    // With two or more per-file options there is no single price to quote, so the label stays
    // bare. One option at 5 with a count of 3 shows 15.
    const auto perImage = perImageDigitalOptions(settings);
    if (perImage.size() == 1 && perImage.front().price > 0 && count >= 1)
        return text + kSeparator + settings.formatCurrency(perImage.front().price * double(count));
    return text;
}

QString buyAllDigitalsLabel(std::int64_t count) {
    return QStringLiteral("Buy all ") + QString::number(count) + QStringLiteral(" digital") +
           (count == 1 ? QString() : QStringLiteral("s"));
}

QString digitalOptionMenuText(const AppSettings& settings, const DigitalOption& option) {
    return option.name + kSeparator + settings.formatCurrency(option.price);
}

}  // namespace corvane::buy
