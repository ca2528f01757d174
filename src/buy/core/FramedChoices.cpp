/*
 * Reads and stores the framed option choices and wording through the shared keyed-text helpers;
 * the maps belong to the caller and are edited in place.
 */
#include "buy/core/FramedChoices.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/core/KindTraits.h"

namespace corvane::buy {

QString framedOptionChoice(const AppSettings& settings, const TextMap& choices, const QUuid& groupID) {
    return optionChoice(settings.framedOptions, choices, groupID);
}

void setFramedOptionChoice(TextMap& choices, const QUuid& groupID, const QString& entry) {
    setKeyedText(choices, groupID, entry);
}

QString framedTextValue(const TextMap& textValues, const QUuid& fieldID) { return keyedText(textValues, fieldID); }

void setFramedTextValue(TextMap& textValues, const QUuid& fieldID, const QString& text) {
    setKeyedText(textValues, fieldID, text);
}

// A kind without a frame shows no section whatever the settings hold; a framed kind needs just one
// non-empty list.
bool showsFramedOptionFields(const AppSettings& settings, ProductKind kind) {
    return traitsOf(kind).holdsFrame && (!settings.framedOptions.empty() || !settings.framedTextFields.empty());
}

}  // namespace corvane::buy
