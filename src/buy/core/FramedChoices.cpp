#include "buy/core/FramedChoices.h"

#include "buy/core/KindTraits.h"
#include "model/JsonFwd.h"

#include <algorithm>

namespace corvane::buy {

QString framedOptionChoice(const AppSettings& settings, const TextMap& choices, const QUuid& groupID) {
    if (const auto stored = choices.find(json::uuidText(groupID)); stored != choices.end()) return stored->second;
    const auto& groups = settings.framedOptions;
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.id == groupID; });
    return group != groups.end() ? group->defaultEntry : QString();
}

void setFramedOptionChoice(TextMap& choices, const QUuid& groupID, const QString& entry) {
    choices[json::uuidText(groupID)] = entry;
}

QString framedTextValue(const TextMap& textValues, const QUuid& fieldID) {
    const auto it = textValues.find(json::uuidText(fieldID));
    return it != textValues.end() ? it->second : QString();
}

void setFramedTextValue(TextMap& textValues, const QUuid& fieldID, const QString& text) {
    textValues[json::uuidText(fieldID)] = text;
}

bool showsFramedOptionFields(const AppSettings& settings, ProductKind kind) {
    return traitsOf(kind).holdsFrame && (!settings.framedOptions.empty() || !settings.framedTextFields.empty());
}

}  // namespace corvane::buy
