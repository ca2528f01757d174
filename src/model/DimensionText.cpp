/*
 * Joins width and height into one text, where only the height brings the unit suffix.
 */
#include "model/DimensionText.h"

namespace corvane {

QString dimensionText(const AppSettings& settings, double widthInches, double heightInches) {
    return settings.formatLengthNumber(widthInches) + QStringLiteral(" × ") + settings.formatLength(heightInches);
}

}  // namespace corvane
