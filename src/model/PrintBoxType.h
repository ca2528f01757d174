#pragma once
// The print-box catalogue entry (PrintBoxType): box sizes and prices, where the logo and the lid text sit,
// options, client texts and colours. A plain value owned by the settings record on the main thread; it reuses
// the album records for sizes, options, text fields and colours.

#include "model/AlbumType.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane {

struct PrintBoxType {
    QUuid id = QUuid::createUuid();
    QString name = QStringLiteral("Print box");
    bool isDefault = false;           ///< the designer falls back to it when a design names no type of the list
    std::vector<AlbumSize> sizes;     ///< the first is the size a newly chosen type starts with
    std::optional<QString> logoPath;  ///< the studio's logo image for the lid; none for no logo
    double logoScale = 0.5;           ///< side of the logo's square as a fraction of the lid's width
    double logoX = 0.5;               ///< logo centre, fraction of the lid's width
    double logoY = 0.42;              ///< logo centre, fraction of the lid's height from the top
    bool logoAlways = false;          ///< when false the client decides through the design's showLogo
    double textX = 0.5;               ///< lid-text centre, fraction of the lid's width
    double textY = 0.85;              ///< lid-text centre, fraction of the lid's height from the top
    std::vector<AlbumOptionGroup> options;
    std::vector<AlbumTextField> textFields;
    std::vector<AlbumColour> colours;
    std::optional<QUuid> defaultColourID;

    /// The colour a design starts with, by AlbumType::resolveColourID over defaultColourID and colours.
    std::optional<QUuid> resolvedDefaultColourID() const;

    /// The built-in "Print box" type: new identifiers for the type, its sizes, its option group and its text
    /// field on every call; its colours are the run's built-in album colours.
    static PrintBoxType makeBuiltIn();

    bool operator==(const PrintBoxType&) const = default;
};

void readJson(const json::Reader& r, PrintBoxType& out);
void writeJson(json::Writer& w, const PrintBoxType& value);

}  // namespace corvane
