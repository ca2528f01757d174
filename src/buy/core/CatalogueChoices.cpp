/*
 * Looks up catalogue entries and customer values by identifier and settles what applies when an
 * identifier is absent or no longer listed. Colours and sizes fall back to the first entry, while
 * photos and keyed text report that nothing was found. Option choices and wordings live in maps
 * keyed by the identifier's text, and reading, writing, pricing and the required-field test share
 * that key form. Pricing goes through the same choice lookup as display, so defaults are charged
 * as they are shown.
 */
#include "buy/core/CatalogueChoices.h"

#include "model/JsonFwd.h"
#include "platform/Text.h"

namespace corvane::buy {

AlbumColour albumColour(std::span<const AlbumColour> colours, const std::optional<QUuid>& id) {
    if (id) {
        const auto found =
            std::find_if(colours.begin(), colours.end(), [&](const AlbumColour& c) { return c.id == *id; });
        if (found != colours.end()) return *found;
    }
    // An identifier that matches nothing ends up here just like an absent one, so a colour removed
    // from the catalogue quietly becomes the first one.
    if (!colours.empty()) return colours.front();
    AlbumColour fallback;  // grey "#888888" of "Cloud Leatherette", without code or texture
    fallback.name = QStringLiteral("—");
    return fallback;
}

std::optional<AlbumSize> resolvedSize(std::span<const AlbumSize> sizes, const std::optional<QUuid>& id) {
    if (id) {
        const auto found = std::find_if(sizes.begin(), sizes.end(), [&](const AlbumSize& s) { return s.id == *id; });
        if (found != sizes.end()) return *found;
    }
    if (sizes.empty()) return std::nullopt;
    return sizes.front();
}

double sizeAspect(const std::optional<AlbumSize>& size) {
    // The test guards the division below and, being negated, also catches a height that is not a
    // number. A size of 8 × 10 gives 0.8.
    if (!size || !(size->heightInches > 0)) return 1.0;
    return size->widthInches / size->heightInches;
}

QString keyedText(const std::map<QString, QString>& values, const QUuid& id) {
    const auto found = values.find(json::uuidText(id));
    return found == values.end() ? QString() : found->second;
}

void setKeyedText(std::map<QString, QString>& values, const QUuid& id, const QString& text) {
    // Overwrites an earlier value. Storing an empty text keeps the key, which for an option counts
    // as a choice and hides the group's default.
    values[json::uuidText(id)] = text;
}

QString optionChoice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices,
                     const QUuid& groupID) {
    // The stored text is returned without checking that the group still exists or still offers
    // that entry.
    if (const auto stored = choices.find(json::uuidText(groupID)); stored != choices.end()) return stored->second;
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const AlbumOptionGroup& g) { return g.id == groupID; });
    return group == groups.end() ? QString() : group->defaultEntry;
}

double optionsPrice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices) {
    double sum = 0;
    for (const AlbumOptionGroup& group : groups) sum += group.price(optionChoice(groups, choices, group.id));
    return sum;
}

bool lacksRequiredWording(std::span<const AlbumTextField> fields, const std::map<QString, QString>& values) {
    // Optional fields are never examined, and a list without fields lacks nothing.
    return std::any_of(fields.begin(), fields.end(), [&](const AlbumTextField& field) {
        return field.required && platform::trimSpacesAndTabs(keyedText(values, field.id)).isEmpty();
    });
}

const ImageItem* imageItem(std::span<const ImageItem> photos, const std::optional<QUuid>& id) {
    if (!id) return nullptr;
    const auto found = std::find_if(photos.begin(), photos.end(), [&](const ImageItem& p) { return p.id == *id; });
    // The pointer refers into the caller's photos, so it must not outlive them or any change that
    // moves them.
    return found == photos.end() ? nullptr : &*found;
}

}  // namespace corvane::buy
