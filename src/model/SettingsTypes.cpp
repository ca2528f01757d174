/*
 * Supplies the factor, decimals and suffix for showing a length stored in inches: 10 inches times
 * the factor gives 25.4 cm or 254 mm.
 */
#include "model/SettingsTypes.h"

namespace corvane {

double lengthFactor(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::inches:
            return 1;
        case LengthUnit::centimetres:
            return 2.54;
        case LengthUnit::millimetres:
            return 25.4;
    }
    // Reached only by a value outside the enumeration, which then counts as inches.
    return 1;
}

int lengthDecimals(LengthUnit unit) { return unit == LengthUnit::millimetres ? 0 : 1; }

// The suffix is also the raw text the setting is stored as, so rewording it changes the stored
// form too.
QString lengthSuffix(LengthUnit unit) { return QString::fromLatin1(json::rawValue(unit)); }

}  // namespace corvane
