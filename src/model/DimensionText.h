#pragma once
// The size of a product as the customer reads it. Pure function; any thread.

#include "model/AppSettings.h"

#include <QString>

namespace corvane {

/// A width and height in inches in the studio's unit: both numbers, " × " between them and the unit suffix
/// behind, no space: 16 by 20 gives "16.0 × 20.0in", "40.6 × 50.8cm", "406 × 508mm".
QString dimensionText(const AppSettings& settings, double widthInches, double heightInches);

}  // namespace corvane
