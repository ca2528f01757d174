#pragma once
// One client's choices for one album (AlbumDesign). Lives only as Buy-screen state on the main thread and is
// never stored: what lasts of it is the cart line built from it.

#include "model/Placement.h"

#include <QString>
#include <QUuid>

#include <cstddef>
#include <map>
#include <optional>

namespace corvane {

struct AlbumDesign {
    std::optional<QUuid> typeID;  ///< the chosen AlbumType
    std::optional<QUuid> sizeID;  ///< the chosen AlbumSize of that type
    bool usePhotoCover = true;    ///< the cover shows a photo rather than a cover colour
    std::optional<QUuid> coverImageID;
    Placement coverPlacement;
    std::optional<QUuid> coverColourID;
    std::optional<QUuid> spineColourID;
    std::optional<QUuid> ribbonColourID;
    bool hideRibbon = false;
    std::optional<QUuid> boxColourID;
    std::map<QString, QString> optionChoices;  ///< entry per option group, keyed by the group's choiceKey()
    std::map<QString, QString> textValues;     ///< text per field, keyed by the field's valueKey()

    bool operator==(const AlbumDesign&) const = default;
};

/// Hash over all twelve fields, consistent with operator== (for QHash / QSet).
std::size_t qHash(const AlbumDesign& design, std::size_t seed = 0);

}  // namespace corvane
