/*
 * Defines the five photo shapes, with the width-to-height ratio and the JSON text of each.
 */
#pragma once
// The shape of a framed photo opening, listed in picker order.

#include "model/JsonFwd.h"

namespace corvane {

enum class FrameAspect { square, portrait45, landscape54, portrait23, landscape32 };

/// Width divided by height of the aspect (1, 4/5, 5/4, 2/3, 3/2).
constexpr double aspectRatio(FrameAspect aspect) {
    // There is no default label, so compilers can warn when a new aspect is not handled here.
    switch (aspect) {
    case FrameAspect::square: return 1.0;
    case FrameAspect::portrait45: return 4.0 / 5.0;
    case FrameAspect::landscape54: return 5.0 / 4.0;
    case FrameAspect::portrait23: return 2.0 / 3.0;
    case FrameAspect::landscape32: return 3.0 / 2.0;
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then counts
    // as square.
    return 1.0;
}

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::FrameAspect> {
    static constexpr std::string_view name = "FrameAspect";
    // Saved designs hold these texts, so changing one stops older data from matching its aspect.
    static constexpr std::array cases{
        std::pair{FrameAspect::square, std::string_view("Square")},
        std::pair{FrameAspect::portrait45, std::string_view("Portrait 4:5")},
        std::pair{FrameAspect::landscape54, std::string_view("Landscape 5:4")},
        std::pair{FrameAspect::portrait23, std::string_view("Portrait 2:3")},
        std::pair{FrameAspect::landscape32, std::string_view("Landscape 3:2")},
    };
};
