#pragma once
// One photo of the open Folio (ImageItem) with its cull decision (Decision) and crop (CropRect).
// Plain values; the store owns the list on the main thread.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

enum class Decision { undecided, yes, maybe, no };

/// A crop as fractions of the upright photo: x, y of the top-left corner, w, h of the size.
struct CropRect {
    double x = 0;
    double y = 0;
    double w = 1;
    double h = 1;
    bool operator==(const CropRect&) const = default;
    /// True for a crop so close to the whole frame that it is stored as no crop at all.
    bool coversFullFrame() const { return x <= 0.0001 && y <= 0.0001 && w >= 0.9999 && h >= 0.9999; }
};

struct ImageItem {
    QUuid id = QUuid::createUuid();
    QString filename;
    QString originalPath;
    QString displayPath;
    QString thumbnailPath;
    Decision decision = Decision::undecided;
    bool isFavorite = false;
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    std::vector<QUuid> tagIDs;
    bool blackAndWhite = false;
    std::optional<CropRect> crop;

    bool operator==(const ImageItem&) const = default;
};

void readJson(const json::Reader& r, CropRect& out);
void writeJson(json::Writer& w, const CropRect& value);
void readJson(const json::Reader& r, ImageItem& out);
void writeJson(json::Writer& w, const ImageItem& value);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::Decision> {
    static constexpr std::string_view name = "Decision";
    static constexpr std::array cases{
        std::pair{Decision::undecided, std::string_view("undecided")},
        std::pair{Decision::yes, std::string_view("yes")},
        std::pair{Decision::maybe, std::string_view("maybe")},
        std::pair{Decision::no, std::string_view("no")},
    };
};
