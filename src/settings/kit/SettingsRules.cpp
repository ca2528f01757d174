/*
 * Scans a list once for its largest number: {3, 7, 5} gives 7, an empty list none.
 */
#include "settings/kit/SettingsRules.h"

namespace corvane::settings {

std::optional<double> maxOfDoubles(const std::vector<double>& values) {
    std::optional<double> largest;
    for (double value : values)
        if (!largest || value > *largest) largest = value;
    return largest;
}

}  // namespace corvane::settings
