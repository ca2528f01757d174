#pragma once
// Small rules of the settings page that other screens use as well. Plain functions, any thread.

#include <optional>
#include <vector>

namespace corvane::settings {

/// The largest of `values` (the first of equal ones), none for an empty list.
std::optional<double> maxOfDoubles(const std::vector<double>& values);

}  // namespace corvane::settings
