/*
 * Resolves a print-box design in steps: the type comes first, from the design's type id, and size,
 * colour, engraving and completeness are then read against that type. Callers that already hold
 * the type pass it in; the functions that take settings look it up themselves. Because every
 * lookup ends in a fallback or an empty optional, a design naming something gone from the
 * catalogue still resolves.
 */
#include "buy/core/PrintBoxChoices.h"

#include "model/AppSettings.h"
#include "platform/Text.h"

#include <QStringList>

namespace corvane::buy {

PrintBoxType currentPrintBoxType(const AppSettings& settings, const PrintBoxDesign& design) {
    // Copies the type, so the result stays valid when the settings' list changes.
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

QString printBoxEngravingText(const PrintBoxType& type, const PrintBoxDesign& design) {
    QStringList lines;
    for (const AlbumTextField& field : type.textFields) {
        // Wording of only spaces or tabs trims to empty and adds no blank line to the engraving.
        const QString wording = platform::trimSpacesAndTabs(keyedText(design.textValues, field.id));
        if (!wording.isEmpty()) lines.append(wording);
    }
    return lines.join(QLatin1Char('\n'));
}

bool canAddPrintBox(const AppSettings& settings, const PrintBoxDesign& design) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    if (!currentPrintBoxSize(type, design)) return false;
    return !lacksRequiredWording(type.textFields, design.textValues);
}

PrintBoxDesign withPrintBoxTypeDefaults(const AppSettings& settings, PrintBoxDesign design) {
    // The design must already carry the new type id, since the defaults come from the type it
    // names now.
    const PrintBoxType type = currentPrintBoxType(settings, design);
    design.sizeID = type.sizes.empty() ? std::nullopt : std::optional<QUuid>(type.sizes.front().id);
    design.colourID = type.resolvedDefaultColourID();
    // Choices and wording are keyed by the ids of a type's own groups and fields, so those of the
    // previous type are dropped.
    design.optionChoices.clear();
    design.textValues.clear();
    // The logo is only ever turned off here; a type with a logo leaves the flag as it was.
    if (!type.logoPath) design.showLogo = false;
    return design;
}

}  // namespace corvane::buy
