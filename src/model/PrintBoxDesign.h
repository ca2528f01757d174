#pragma once
// One client's choices for one print box (PrintBoxDesign). Lives only as Buy-screen state on the main thread
// and is never stored: what lasts of it is the cart line built from it.

#include <QString>
#include <QUuid>

#include <cstddef>
#include <map>
#include <optional>

namespace corvane {

struct PrintBoxDesign {
    std::optional<QUuid> typeID;               ///< the chosen PrintBoxType
    std::optional<QUuid> sizeID;               ///< the chosen size of that type
    std::optional<QUuid> colourID;             ///< the chosen colour of that type's colours
    bool showLogo = false;                     ///< the client wants the studio's logo on the lid
    std::map<QString, QString> optionChoices;  ///< entry per option group, keyed by the group's choiceKey()
    std::map<QString, QString> textValues;     ///< text per field, keyed by the field's valueKey()

    bool operator==(const PrintBoxDesign&) const = default;
};

/// Hash over all six fields, consistent with operator== (for QHash / QSet).
std::size_t qHash(const PrintBoxDesign& design, std::size_t seed = 0);

}  // namespace corvane
