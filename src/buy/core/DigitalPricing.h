#pragma once
// The prices of digital files as the digital-files designer shows them: its three option lists and the
// labels of its add controls with their prices. Pure functions of the studio's settings; any thread.

#include "model/DigitalOption.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

/// The enabled options, in the settings' order.
std::vector<DigitalOption> enabledDigitalOptions(const AppSettings& settings);
/// The enabled options sold as one file per photo.
std::vector<DigitalOption> perImageDigitalOptions(const AppSettings& settings);
/// The enabled options sold as one item without photos.
std::vector<DigitalOption> singleItemDigitalOptions(const AppSettings& settings);

/// "Add 4 to cart", then " · " and a price: the covering tier's (unmultiplied) when it costs more than 0,
/// else the only per-file option's price × count when that is above 0 and the count at least 1.
QString digitalCartLabel(const AppSettings& settings, std::int64_t count);
/// "Buy all 24 digitals" ("digital" for one photo); no price.
QString buyAllDigitalsLabel(std::int64_t count);
/// A menu item of the per-file options: "name · price of one file".
QString digitalOptionMenuText(const AppSettings& settings, const DigitalOption& option);

}  // namespace corvane::buy
