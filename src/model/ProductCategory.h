#pragma once
// What the studio sells: the product family picked first in the Buy section (ProductCategory) and the shape
// of a wall product (ProductKind). Both are stored as their raw texts.

#include "model/JsonFwd.h"

#include <optional>
#include <vector>

namespace corvane {

enum class ProductCategory { framed, print, canvas, artPanel, album, printBox, digital };
enum class ProductKind { single, collage, cluster, print, canvas, artPanel };

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::ProductCategory> {
    static constexpr std::string_view name = "ProductCategory";
    static constexpr std::array cases{
        std::pair{ProductCategory::framed, std::string_view("Framed")},
        std::pair{ProductCategory::print, std::string_view("Print")},
        std::pair{ProductCategory::canvas, std::string_view("Canvas")},
        std::pair{ProductCategory::artPanel, std::string_view("Wall Art")},
        std::pair{ProductCategory::album, std::string_view("Album")},
        std::pair{ProductCategory::printBox, std::string_view("Print box")},
        std::pair{ProductCategory::digital, std::string_view("Digital")},
    };
};

template <>
struct corvane::json::EnumTexts<corvane::ProductKind> {
    static constexpr std::string_view name = "ProductKind";
    static constexpr std::array cases{
        std::pair{ProductKind::single, std::string_view("Single")},
        std::pair{ProductKind::collage, std::string_view("Collage")},
        std::pair{ProductKind::cluster, std::string_view("Cluster")},
        std::pair{ProductKind::print, std::string_view("Print")},
        std::pair{ProductKind::canvas, std::string_view("Canvas")},
        std::pair{ProductKind::artPanel, std::string_view("Wall Art")},
    };
    /// Wall-art panels were once stored as "Art Panel"; that text still reads (and is written back as "Wall Art").
    static std::optional<ProductKind> alias(std::string_view text) {
        if (text == "Art Panel") return ProductKind::artPanel;
        return std::nullopt;
    }
};
