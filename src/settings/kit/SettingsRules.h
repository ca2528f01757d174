#pragma once
// Small rules of the settings page that other screens use as well. Plain functions, any thread.

#include <QString>

#include <optional>
#include <vector>

namespace corvane {
struct AppSettings;
}

namespace corvane::settings {

/// The largest of `values` (the first of equal ones), none for an empty list.
std::optional<double> maxOfDoubles(const std::vector<double>& values);
/// The label of the tax rate: the settings' own label, "VAT" when it is empty (a blank label stays as is).
QString taxLabel(const AppSettings& settings);

}  // namespace corvane::settings
