#pragma once
// The album catalogue: colours (AlbumColour), sizes (AlbumSize), priced option groups (AlbumOptionGroup),
// client texts (AlbumTextField), the presentation box (AlbumBoxMode) and the album type that holds them
// (AlbumType). Plain values; the settings record owns them on the main thread. Print-box types and the
// framed-product options reuse the small records. The built-in lists may be read from any thread.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace corvane {

/// One colour of a cover, spine, ribbon or box material.
struct AlbumColour {
    QUuid id = QUuid::createUuid();
    QString name;
    QString hex = QStringLiteral("#888888");
    QString material = QStringLiteral("Cloud Leatherette");  ///< the pickers show one section per material
    QString code;                                            ///< the supplier's colour code
    QString texture;  ///< file name of the texture image in the album-swatches folder; empty for none

    /// The name alone when `code` is empty, else "name (code)", e.g. "White (FN100)".
    QString displayName() const;

    /// The texture's file in the album-swatches folder; none when `texture` is empty or is not a usable bare
    /// file name (stored data never names a path of its own). Does not look at the disk.
    std::optional<QString> textureURL() const;

    /// The 40 "Cloud Leatherette" colours followed by the 14 "Linen Fabric" colours. Built once per run on
    /// first use (safe from any thread); the identifiers are random but the same for the whole run.
    static const std::vector<AlbumColour>& builtInAlbumColours();
    /// The 15 "Cotton" ribbon colours; built and identified like builtInAlbumColours.
    static const std::vector<AlbumColour>& builtInRibbonColours();

    /// A colour from a catalogue row "hex|name|code|texture" (code and texture may be missing), with the
    /// given material and a new identifier.
    static AlbumColour fromCatalogueRow(const QString& row, const QString& material);

    bool operator==(const AlbumColour&) const = default;
};

/// A size of an album or print box with its price; price 0 means the size has no price of its own.
struct AlbumSize {
    QUuid id = QUuid::createUuid();
    double widthInches = 8.0;
    double heightInches = 8.0;
    double price = 0.0;

    bool operator==(const AlbumSize&) const = default;
};

/// A priced choice offered with a product; a design keys its choice by the group's identifier text.
struct AlbumOptionGroup {
    QUuid id = QUuid::createUuid();
    QString title;
    std::vector<QString> entries;      ///< in display order
    std::map<QString, double> prices;  ///< extra price by entry text; a missing entry costs nothing
    QString defaultEntry;              ///< counts as chosen while a design has no choice; empty for none

    /// The key of this group in a design's option choices: the identifier's upper-case text.
    QString choiceKey() const;
    /// The entry a design's `optionChoices` choose for this group: its own choice when it has a key for the
    /// group, else `defaultEntry`; none when that is empty.
    std::optional<QString> chosenEntry(const std::map<QString, QString>& optionChoices) const;
    /// The extra price of an entry; 0 for an entry missing from `prices`.
    double price(const QString& entry) const;

    bool operator==(const AlbumOptionGroup&) const = default;
};

/// A text the client supplies; a design keys its value by the field's identifier text.
struct AlbumTextField {
    QUuid id = QUuid::createUuid();
    QString title;
    bool required = false;

    /// The key of this field in a design's text values: the identifier's upper-case text.
    QString valueKey() const;

    bool operator==(const AlbumTextField&) const = default;
};

/// The presentation box that comes with an album.
enum class AlbumBoxMode { none, solid, clear };

/// A bound album the studio sells: sizes, options, client texts and the colours offered for each part.
struct AlbumType {
    QUuid id = QUuid::createUuid();
    QString name = QStringLiteral("Album");
    bool isDefault = false;        ///< the designer falls back to it when a design names no type of the list
    std::vector<AlbumSize> sizes;  ///< the first is the size a newly chosen type starts with
    std::vector<AlbumOptionGroup> options;
    std::vector<AlbumTextField> textFields;
    std::vector<AlbumColour> coverColours;
    std::optional<QUuid> defaultCoverColourID;
    bool allowPhotoCover = true;
    bool hasSpine = true;
    std::vector<AlbumColour> spineColours;
    std::optional<QUuid> defaultSpineColourID;
    bool hasRibbon = true;
    std::vector<AlbumColour> ribbonColours;
    std::optional<QUuid> defaultRibbonColourID;
    AlbumBoxMode boxMode = AlbumBoxMode::clear;
    std::vector<AlbumColour> boxColours;
    std::optional<QUuid> defaultBoxColourID;

    /// The "Go book" type: new identifiers for the type, its sizes and its text field on every call; its
    /// colour lists are the run's built-in colours.
    static AlbumType makeBuiltIn();

    /// The colour a design starts with: the only colour of a one-colour list; else `preferred` when the list
    /// holds it; else the first colour; none for an empty list.
    static std::optional<QUuid> resolveColourID(const std::optional<QUuid>& preferred,
                                                const std::vector<AlbumColour>& colours);

    bool operator==(const AlbumType&) const = default;
};

void readJson(const json::Reader& r, AlbumColour& out);
void writeJson(json::Writer& w, const AlbumColour& value);
void readJson(const json::Reader& r, AlbumSize& out);
void writeJson(json::Writer& w, const AlbumSize& value);
void readJson(const json::Reader& r, AlbumOptionGroup& out);
void writeJson(json::Writer& w, const AlbumOptionGroup& value);
void readJson(const json::Reader& r, AlbumTextField& out);
void writeJson(json::Writer& w, const AlbumTextField& value);
void readJson(const json::Reader& r, AlbumType& out);
void writeJson(json::Writer& w, const AlbumType& value);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::AlbumBoxMode> {
    static constexpr std::string_view name = "AlbumBoxMode";
    static constexpr std::array cases{
        std::pair{AlbumBoxMode::none, std::string_view("none")},
        std::pair{AlbumBoxMode::solid, std::string_view("solid")},
        std::pair{AlbumBoxMode::clear, std::string_view("clear")},
    };
};
