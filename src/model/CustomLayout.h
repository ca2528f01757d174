#pragma once
// CustomLayout: an arrangement the studio draws in the layout designer — photo openings (LayoutCell) and
// text boxes (LayoutText) in fractions of the layout's width and height, with an aspect, an optional locked
// real size, its own price or price bands and a default moulding and mount. Studio settings kept by the
// store beside the settings record and synced; plain values used on the main thread.

#include "model/JsonFwd.h"
#include "model/ProductCategory.h"
#include "model/RateCard.h"

#include <QRectF>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

enum class CellShape { rectangle, rounded, oval, circle };
enum class TextAlign { leading, center, trailing };

/// One photo opening; x, y, w, h are fractions of the layout's width (x, w) and height (y, h).
struct LayoutCell {
    QUuid id = QUuid::createUuid();
    double x = 0;
    double y = 0;
    double w = 0.3;
    double h = 0.3;
    CellShape shape = CellShape::rectangle;
    double aspectW = 1;
    double aspectH = 1;
    std::optional<double> mountInches;  ///< the opening's own mount width; absent: the design's mount

    QRectF rect() const { return QRectF(x, y, w, h); }
    bool operator==(const LayoutCell&) const = default;
};

/// One text box; the customer's wording is stored in the design under the box's id.
struct LayoutText {
    QUuid id = QUuid::createUuid();
    double x = 0.1;
    double y = 0.1;
    double w = 0.4;
    double h = 0.12;
    QString fontName = QStringLiteral("Helvetica Neue");
    double sizeFraction = 0.06;  ///< first line's size, a fraction of the drawing's scale
    double sizeFraction2 = 0.7;  ///< every further line's size, a fraction of the same scale
    QString colorHex = QStringLiteral("#000000");
    TextAlign alignment = TextAlign::center;
    bool bold = false;
    bool italic = false;
    std::int64_t lines = 2;
    QString placeholder = QStringLiteral("Your text");

    QRectF rect() const { return QRectF(x, y, w, h); }
    bool operator==(const LayoutText&) const = default;
};

struct CustomLayout {
    QUuid id = QUuid::createUuid();
    QString name = QStringLiteral("Untitled");
    ProductKind kind = ProductKind::collage;
    double aspectW = 1;
    double aspectH = 1;
    std::vector<LayoutCell> cells;  ///< a design's placement i fills cell i
    std::vector<LayoutText> texts;
    bool lockSize = false;  ///< true: the layout is always lockedWidthInches by lockedHeightInches
    double lockedWidthInches = 30;
    double lockedHeightInches = 20;
    bool transparentBackground = false;
    double defaultMountInches = 1.5;
    double price = 0;  ///< fixed price used when there are no bands; 0 or less: none
    std::vector<PriceBand> priceBands;
    BandRule bandRule = BandRule::longestEdge;
    std::optional<QUuid> defaultFrameID;

    /// The price of a design of this outer size in this layout. With bands: the band price of the size
    /// measured by bandRule (always present, 0 included). Without: `price` when above 0, else absent, and the
    /// caller prices from its rate card.
    std::optional<double> priceFor(double width, double height) const;

    bool operator==(const CustomLayout&) const = default;
};

/// The rectangle of the unit square after the layout is turned clockwise (y grows downward) by exactly 90,
/// 180 or 270 degrees; any other angle leaves it as it is. A rectangle with a negative extent is first
/// normalised. Callers bring angles into 0...359 first (normalizedRotation).
QRectF rotateUnitRect(const QRectF& rect, std::int64_t degrees);

/// An angle in whole degrees brought into 0...359 (a true modulo: -90 gives 270, 450 gives 90).
std::int64_t normalizedRotation(std::int64_t degrees);

std::size_t qHash(const LayoutCell& value, std::size_t seed = 0);
std::size_t qHash(const LayoutText& value, std::size_t seed = 0);
std::size_t qHash(const CustomLayout& value, std::size_t seed = 0);

void readJson(const json::Reader& r, LayoutCell& out);
void writeJson(json::Writer& w, const LayoutCell& value);
void readJson(const json::Reader& r, LayoutText& out);
void writeJson(json::Writer& w, const LayoutText& value);
void readJson(const json::Reader& r, CustomLayout& out);
void writeJson(json::Writer& w, const CustomLayout& value);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::CellShape> {
    static constexpr std::string_view name = "CellShape";
    static constexpr std::array cases{
        std::pair{CellShape::rectangle, std::string_view("rectangle")},
        std::pair{CellShape::rounded, std::string_view("rounded")},
        std::pair{CellShape::oval, std::string_view("oval")},
        std::pair{CellShape::circle, std::string_view("circle")},
    };
};

template <>
struct corvane::json::EnumTexts<corvane::TextAlign> {
    static constexpr std::string_view name = "TextAlign";
    static constexpr std::array cases{
        std::pair{TextAlign::leading, std::string_view("leading")},
        std::pair{TextAlign::center, std::string_view("center")},
        std::pair{TextAlign::trailing, std::string_view("trailing")},
    };
};
