/*
 * Resolves what a design refers to by identifier into the catalogue entries it stands for, and
 * derives aspects, images, prices and completeness from them. Each lookup tries the design's
 * identifier first and then falls back, so an entry deleted from the settings does not break a
 * design that still names it. The type is resolved first, because sizes, colours, option groups
 * and text fields are looked up within it. Option choices and wording live in maps keyed by the
 * text form of an identifier, and both readers and writers must build that key the same way.
 */
#include "buy/products/ProductResolution.h"

#include "buy/products/DesignerRows.h"
#include "model/AppSettings.h"
#include "model/JsonFwd.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Text.h"
#include "store/photos/ImageCache.h"

#include <QStringList>

#include <algorithm>

namespace corvane::buy::products {
namespace {

/// The type of `typeID`, else the first marked default, else the first; none for an empty list.
template <class Type>
const Type* resolvedType(const std::vector<Type>& types, const std::optional<QUuid>& typeID) {
    // The returned pointer refers into `types`, so it holds only while that vector is unchanged;
    // the callers copy the entry at once.
    if (types.empty()) return nullptr;
    if (typeID) {
        const auto named = std::find_if(types.begin(), types.end(), [&](const Type& t) { return t.id == *typeID; });
        // An identifier that is no longer in the list falls through to the default, just as if
        // none had been chosen.
        if (named != types.end()) return &*named;
    }
    const auto marked = std::find_if(types.begin(), types.end(), [](const Type& t) { return t.isDefault; });
    return marked != types.end() ? &*marked : &types.front();
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------------------

AlbumColour albumColour(std::span<const AlbumColour> colours, const std::optional<QUuid>& id) {
    if (id) {
        const auto found =
            std::find_if(colours.begin(), colours.end(), [&](const AlbumColour& c) { return c.id == *id; });
        if (found != colours.end()) return *found;
    }
    if (!colours.empty()) return colours.front();
    AlbumColour fallback;  // grey "#888888" of "Cloud Leatherette", without code or texture
    fallback.name = QStringLiteral("—");
    // Reached only when the list is empty, so callers can read the colour without checking for a
    // missing one.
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
    // Written as a negated comparison so that a NaN height is caught along with 0 and negatives,
    // which keeps the division valid. A size 12 wide and 8 high gives 1.5.
    if (!size || !(size->heightInches > 0)) return 1.0;
    return size->widthInches / size->heightInches;
}

QImage albumColourTexture(const AlbumColour& colour, ImageCache& images) {
    const auto path = colour.textureURL();
    return path ? images.image(*path) : QImage();
}

QString keyedText(const std::map<QString, QString>& values, const QUuid& id) {
    // Uses find rather than the index operator, so reading a missing key adds no entry to the map.
    const auto found = values.find(json::uuidText(id));
    return found == values.end() ? QString() : found->second;
}

void setKeyedText(std::map<QString, QString>& values, const QUuid& id, const QString& text) {
    // Replaces an earlier text or adds a new entry. An empty text is stored too, which for options
    // counts as a choice and keeps the group's default from returning.
    values[json::uuidText(id)] = text;
}

QString optionChoice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices,
                     const QUuid& groupID) {
    // Presence of the key decides, not its content: a stored empty text wins over the group's
    // default entry.
    if (const auto stored = choices.find(json::uuidText(groupID)); stored != choices.end()) return stored->second;
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const AlbumOptionGroup& g) { return g.id == groupID; });
    return group == groups.end() ? QString() : group->defaultEntry;
}

double optionsPrice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices) {
    double sum = 0;
    // Walks the type's groups, not the stored choices, so choices left over from another type cost
    // nothing. A group without a stored choice is priced at its default entry: with entries priced
    // 20 and 15 in two groups the sum is 35.
    for (const AlbumOptionGroup& group : groups) sum += group.price(optionChoice(groups, choices, group.id));
    return sum;
}

bool lacksRequiredWording(std::span<const AlbumTextField> fields, const std::map<QString, QString>& values) {
    return std::any_of(fields.begin(), fields.end(), [&](const AlbumTextField& field) {
        // Optional fields are skipped, and a required one holding only spaces counts as missing; a
        // type without fields lacks nothing.
        return field.required && platform::trimSpacesAndTabs(keyedText(values, field.id)).isEmpty();
    });
}

// ---- album ---------------------------------------------------------------------------------------------

AlbumType currentAlbumType(const AppSettings& settings, const AlbumDesign& design) {
    if (const AlbumType* type = resolvedType(settings.albumTypes, design.typeID)) return *type;
    return AlbumType{};  // "Album": photo cover, spine, ribbon and a clear box, nothing to choose
}

std::optional<AlbumSize> currentAlbumSize(const AlbumType& type, const AlbumDesign& design) {
    return resolvedSize(type.sizes, design.sizeID);
}

double albumAspect(const AppSettings& settings, const AlbumDesign& design) {
    return sizeAspect(currentAlbumSize(currentAlbumType(settings, design), design));
}

QImage albumCoverImage(const AlbumDesign& design, std::span<const ImageItem> photos, ImageCache& images) {
    const ImageItem* photo = imageItem(photos, design.coverImageID);
    // The photo is looked up by identifier in the given list, so a cover photo missing from that
    // list gives a null image instead of a stale path.
    return photo ? images.image(photo->displayPath) : QImage();
}

std::optional<QString> albumCoverFilename(const AlbumDesign& design, std::span<const ImageItem> photos) {
    const ImageItem* photo = imageItem(photos, design.coverImageID);
    if (!photo) return std::nullopt;
    return photo->filename;
}

bool canAddAlbum(const AppSettings& settings, const AlbumDesign& design) {
    const AlbumType type = currentAlbumType(settings, design);
    // The cover photo matters only when the type allows photo covers and the design uses one;
    // otherwise the design passes this check without it.
    if (type.allowPhotoCover && design.usePhotoCover && !design.coverImageID) return false;
    return !lacksRequiredWording(type.textFields, design.textValues);
}

AlbumDesign withAlbumTypeDefaults(const AppSettings& settings, AlbumDesign design) {
    // The type comes from the design's `typeID`, so the caller must set the new type before
    // calling; otherwise the defaults of the previous type are applied.
    const AlbumType type = currentAlbumType(settings, design);
    // A type without sizes clears the identifier, so none from the previous type remains.
    design.sizeID = type.sizes.empty() ? std::nullopt : std::optional<QUuid>(type.sizes.front().id);
    design.coverColourID = AlbumType::resolveColourID(type.defaultCoverColourID, type.coverColours);
    design.spineColourID = AlbumType::resolveColourID(type.defaultSpineColourID, type.spineColours);
    design.ribbonColourID = AlbumType::resolveColourID(type.defaultRibbonColourID, type.ribbonColours);
    design.boxColourID = AlbumType::resolveColourID(type.defaultBoxColourID, type.boxColours);
    if (!type.allowPhotoCover) design.usePhotoCover = false;
    return design;
}

// ---- print box -----------------------------------------------------------------------------------------

PrintBoxType currentPrintBoxType(const AppSettings& settings, const PrintBoxDesign& design) {
    if (const PrintBoxType* type = resolvedType(settings.printBoxTypes, design.typeID)) return *type;
    return PrintBoxType{};  // "Print box" without sizes, logo, options or colours
}

std::optional<AlbumSize> currentPrintBoxSize(const PrintBoxType& type, const PrintBoxDesign& design) {
    return resolvedSize(type.sizes, design.sizeID);
}

double printBoxAspect(const AppSettings& settings, const PrintBoxDesign& design) {
    return sizeAspect(currentPrintBoxSize(currentPrintBoxType(settings, design), design));
}

AlbumColour printBoxColour(const PrintBoxType& type, const PrintBoxDesign& design) {
    return albumColour(type.colours, design.colourID);
}

QImage printBoxLogoImage(const PrintBoxType& type, const PrintBoxDesign& design, ImageCache& images) {
    // A type marked `logoAlways` overrides the customer's switch, but without a logo path there is
    // nothing to draw either way.
    if (!type.logoPath || !(design.showLogo || type.logoAlways)) return {};
    // Stored paths are used by their bare name only, inside the branding folder.
    const auto path = platform::fileInFolder(platform::DataFolders::brandingFolder(), *type.logoPath);
    return path ? images.image(*path) : QImage();
}

QString printBoxEngravingText(const PrintBoxType& type, const PrintBoxDesign& design) {
    QStringList lines;
    // Going through the type's fields fixes the line order and ignores wording stored for fields
    // the type does not have. Blank wordings leave no empty line: "Our Day", a blank and "Forever"
    // give two lines.
    for (const AlbumTextField& field : type.textFields) {
        const QString wording = platform::trimSpacesAndTabs(keyedText(design.textValues, field.id));
        if (!wording.isEmpty()) lines.append(wording);
    }
    return lines.join(QLatin1Char('\n'));
}

bool canAddPrintBox(const AppSettings& settings, const PrintBoxDesign& design) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    // An unknown size identifier falls back to the first size, so this fails only for a type with
    // no sizes at all.
    if (!currentPrintBoxSize(type, design)) return false;
    return !lacksRequiredWording(type.textFields, design.textValues);
}

PrintBoxDesign withPrintBoxTypeDefaults(const AppSettings& settings, PrintBoxDesign design) {
    // As with albums, `typeID` must already name the new type.
    const PrintBoxType type = currentPrintBoxType(settings, design);
    design.sizeID = type.sizes.empty() ? std::nullopt : std::optional<QUuid>(type.sizes.front().id);
    design.colourID = type.resolvedDefaultColourID();
    // Choices and wording are keyed by the groups and fields of a type. With the map emptied, each
    // option group reads as its default entry again.
    design.optionChoices.clear();
    design.textValues.clear();
    if (!type.logoPath) design.showLogo = false;
    return design;
}

}  // namespace corvane::buy::products
