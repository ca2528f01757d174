#pragma once
// Two small enumerations of the studio settings: the unit lengths are shown in (LengthUnit; stored lengths
// are always inches) and how the customer display shows a product (PresenterMode). Both are stored as their
// raw texts; plain values, usable from any thread.

#include "model/JsonFwd.h"

#include <QString>

namespace corvane {

enum class LengthUnit { inches, centimetres, millimetres };

enum class PresenterMode {
    bestFit,     ///< the product as large as the customer screen allows
    actualSize,  ///< the product at its true physical size
    mirror,      ///< the customer display laid out exactly like the main screen
};

/// Units of `unit` in one inch: 1, 2.54 or 25.4.
double lengthFactor(LengthUnit unit);
/// Decimals a length in `unit` is shown with: 1 for inches and centimetres, 0 for millimetres.
int lengthDecimals(LengthUnit unit);
/// The suffix written right after the number: "in", "cm" or "mm".
QString lengthSuffix(LengthUnit unit);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::LengthUnit> {
    static constexpr std::string_view name = "LengthUnit";
    static constexpr std::array cases{
        std::pair{LengthUnit::inches, std::string_view("in")},
        std::pair{LengthUnit::centimetres, std::string_view("cm")},
        std::pair{LengthUnit::millimetres, std::string_view("mm")},
    };
};

template <>
struct corvane::json::EnumTexts<corvane::PresenterMode> {
    static constexpr std::string_view name = "PresenterMode";
    static constexpr std::array cases{
        std::pair{PresenterMode::bestFit, std::string_view("bestFit")},
        std::pair{PresenterMode::actualSize, std::string_view("actualSize")},
        std::pair{PresenterMode::mirror, std::string_view("mirror")},
    };
};
