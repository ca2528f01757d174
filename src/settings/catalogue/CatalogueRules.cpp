/*
 * Edits catalogue records and product settings in place and builds new records with default
 * values. The settings keep product types as raw text, so functions that take a ProductCategory
 * first turn it into that text and then search or store by it. A function that returns bool makes
 * its checks before it changes anything, so false means the record is as it was. Option entries
 * have no id: their text links them to their price and to the group's default.
 */
#include "settings/catalogue/CatalogueRules.h"

#include "model/JsonFwd.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace corvane::settings {

namespace {

QString catalogueCategoryRawText(ProductCategory category) { return QString::fromLatin1(json::rawValue(category)); }

}  // namespace

bool addOptionEntry(AlbumOptionGroup& group, const QString& typed) {
    const QString entry = platform::trimSpacesAndTabs(typed);
    // The comparison runs on the trimmed text and minds case: with "Matte" listed, " Matte " is
    // refused but "matte" becomes a second entry. Two equal entries would share one price, since
    // the text is the key.
    if (entry.isEmpty() || std::ranges::find(group.entries, entry) != group.entries.end()) return false;
    group.entries.push_back(entry);
    return true;
}

void removeOptionEntry(AlbumOptionGroup& group, const QString& entry) {
    std::erase(group.entries, entry);
    // The price goes with the entry, or a later entry typed with the same text would take over the
    // old price.
    group.prices.erase(entry);
    if (group.defaultEntry == entry) group.defaultEntry.clear();
}

void toggleDefaultEntry(AlbumOptionGroup& group, const QString& entry) {
    group.defaultEntry = group.defaultEntry == entry ? QString() : entry;
}

void setOptionEntryPrice(AlbumOptionGroup& group, const QString& entry, double price) {
    // NaN is not equal to 0, so without this check it would pass the test below and be stored.
    if (!std::isfinite(price)) return;
    if (price == 0)
        group.prices.erase(entry);
    else
        group.prices[entry] = price;
}

AlbumOptionGroup newOptionGroup() { return {QUuid::createUuid(), QStringLiteral("New option"), {}, {}, {}}; }

AlbumTextField newTextField() { return {QUuid::createUuid(), QStringLiteral("New field"), false}; }

PriceBand nextPriceBand(const RateCard& card) {
    double bound = 16;
    // The largest bound is searched for because the last band need not hold it: bounds 16, 40, 24
    // give 48. The search needs at least one band, hence the check for an empty card.
    if (!card.bands.empty()) bound = std::ranges::max(card.bands, {}, &PriceBand::upTo).upTo + 8;
    return {QUuid::createUuid(), bound, 0};
}

void removePriceBand(RateCard& card, const QUuid& bandID) {
    std::erase_if(card.bands, [&](const PriceBand& band) { return band.id == bandID; });
}

bool moveProductCategory(AppSettings& settings, int position, int step) {
    // Positions count in the order shown, so the swap starts from that list and not from the
    // stored productOrder. Position 0 with step -1 gives target -1 and is refused.
    std::vector<QString> shown;
    for (ProductCategory category : settings.orderedProductCategories())
        shown.push_back(catalogueCategoryRawText(category));
    const int target = position + step;
    const int size = int(shown.size());
    if (position < 0 || position >= size || target < 0 || target >= size) return false;
    std::swap(shown[std::size_t(position)], shown[std::size_t(target)]);
    settings.productOrder = std::move(shown);
    return true;
}

bool setProductCategoryEnabled(AppSettings& settings, ProductCategory category, bool enabled) {
    const QString raw = catalogueCategoryRawText(category);
    auto& list = settings.enabledProductCategories;
    if (enabled) {
        if (std::ranges::find(list, raw) == list.end()) list.push_back(raw);
        return true;
    }
    // At least one type stays on: the Buy designer would otherwise offer nothing at all.
    if (list.size() < 2) return false;
    // Turning off a type that is not listed removes nothing and still returns true.
    std::erase(list, raw);
    return true;
}

void setProductCategoryName(AppSettings& settings, ProductCategory category, const QString& typed) {
    const QString raw = catalogueCategoryRawText(category);
    // Trimming serves this test alone; a name typed with outer spaces keeps them.
    if (platform::trimSpacesAndTabs(typed).isEmpty())
        settings.productCategoryNames.erase(raw);
    else
        settings.productCategoryNames[raw] = typed;
}

QString builtInLayoutKey(const QString& prefix, const GridLayout& layout) { return prefix + layout.id; }

void setBuiltInLayoutVisible(AppSettings& settings, const QString& key, bool visible) {
    auto& hidden = settings.hiddenDefaultLayouts;
    if (visible)
        std::erase(hidden, key);
    else if (std::ranges::find(hidden, key) == hidden.end())
        hidden.push_back(key);
}

MountColour newMountColour() {
    return {QUuid::createUuid(), QStringLiteral("New mount"), QStringLiteral("#FFFFFF"), {}};
}

std::optional<QString> keylineFor(bool on) {
    return on ? std::optional<QString>(QStringLiteral("#FFFFFF")) : std::nullopt;
}

QString frameCountText(std::int64_t count) {
    return QString::number(count) + QStringLiteral(" frame") + (count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace corvane::settings
