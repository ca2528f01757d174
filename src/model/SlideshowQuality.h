#pragma once
// The quality of an exported slideshow video (the exporter's Quality), stored as its raw text.

#include "model/JsonFwd.h"

#include <QSize>

namespace corvane {

enum class SlideshowQuality { hd, uhd };

/// Frame size in pixels: 1920 x 1080 for hd, 3840 x 2160 for uhd.
constexpr QSize frameSize(SlideshowQuality quality) {
    return quality == SlideshowQuality::uhd ? QSize(3840, 2160) : QSize(1920, 1080);
}

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::SlideshowQuality> {
    static constexpr std::string_view name = "Quality";
    static constexpr std::array cases{
        std::pair{SlideshowQuality::hd, std::string_view("hd")},
        std::pair{SlideshowQuality::uhd, std::string_view("uhd")},
    };
};
