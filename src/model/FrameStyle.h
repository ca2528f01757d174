#pragma once
// One frame moulding of the studio's catalogue (FrameStyle): name, swatch image, width, depth and price
// uplift. Plain value; the store publishes the list as its frames on the main thread.

#include "model/JsonFwd.h"

#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <optional>

namespace corvane {

struct FrameStyle {
    QUuid id = QUuid::createUuid();
    QString name;                               ///< required when read
    QString swatchPath;                         ///< required when read; only its last path component counts
    double widthInchesParsed = 0;               ///< required when read: width read from the swatch's file name
    std::optional<double> widthInchesOverride;  ///< width set by the studio; replaces the parsed width
    bool noTileMirror = false;                  ///< true: the swatch tiles are drawn without mirroring
    std::optional<double> depthInchesOverride;  ///< depth set by the studio
    double priceUplift = 0;                     ///< amount of money, or a percentage when upliftIsPercent
    bool upliftIsPercent = false;

    bool operator==(const FrameStyle&) const = default;

    /// Face width in inches: the override when present, else the parsed width. No bounds are applied.
    double widthInches() const;
    /// Depth in inches: the override when present, else 1.5.
    double depthInches() const;
    /// The swatch image: the last path component of swatchPath in the data folder's "frames" folder, so a
    /// path written on another computer still finds the local file. None when the name is not usable.
    std::optional<QString> swatchFile() const;
    /// A framed price with this moulding's uplift: only a price above 0 gets it, as
    /// price × (1 + uplift / 100) when upliftIsPercent, else price + uplift.
    double upliftedPrice(double price) const;
    /// The glass size of a framed piece of outer size `outer` (inches): each side less twice the moulding's
    /// width, not below 0, when the width is more than 0.01 inch; the outer size otherwise.
    QSizeF glassSize(QSizeF outer) const;
};

/// Hash over all nine fields, consistent with operator==.
std::size_t qHash(const FrameStyle& frame, std::size_t seed = 0) noexcept;

/// "name", "swatchPath" and "widthInchesParsed" are required; every other key takes its default when missing
/// or null. The two overrides are written only when present.
void readJson(const json::Reader& r, FrameStyle& out);
void writeJson(json::Writer& w, const FrameStyle& value);

}  // namespace corvane
