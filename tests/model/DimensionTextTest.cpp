/*
 * Checks that a size in inches is shown in the unit from the settings.
 */
#include "model/DimensionText.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(DimensionText, bothNumbersTheSignAndOneSuffixInTheStudiosUnit) {
    // 16 inches are 40.64 cm, shown as 40.6, or 406.4 mm, shown as 406 without decimals.
    const std::pair<LengthUnit, const char*> rows[] = {{LengthUnit::inches, "16.0 × 20.0in"},
                                                       {LengthUnit::centimetres, "40.6 × 50.8cm"},
                                                       {LengthUnit::millimetres, "406 × 508mm"}};
    for (const auto& [unit, text] : rows) {
        AppSettings settings;
        settings.units = unit;
        EXPECT_EQ(dimensionText(settings, 16, 20), QString::fromUtf8(text));
    }
}
