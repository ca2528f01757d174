#include "settings/kit/SettingsRules.h"

#include "model/AppSettings.h"

namespace corvane::settings {

std::optional<double> maxOfDoubles(const std::vector<double>& values) {
    std::optional<double> largest;
    for (double value : values)
        if (!largest || value > *largest) largest = value;
    return largest;
}

QString taxLabel(const AppSettings& settings) {
    return settings.vatLabel.isEmpty() ? QStringLiteral("VAT") : settings.vatLabel;
}

}  // namespace corvane::settings
