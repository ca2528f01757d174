#pragma once
// The prices of the framed and wall-art designs of the Buy screen: the surcharges of the framed option
// groups, the framed price (custom-layout price or the framed rate card, with the moulding's uplift) and the
// wall-art price. Pure functions of the design's values and the studio's settings; any thread.

#include "model/AppSettings.h"
#include "model/CollageDesign.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/ProductCategory.h"

#include <QSizeF>
#include <QString>

#include <map>
#include <vector>

namespace corvane::buy {

/// Option choices or wording keyed by the group's or field's upper-case UUID text.
using TextMap = std::map<QString, QString>;

/// What the framed price reads of the design on screen.
struct FramedPriceInput {
    ProductKind kind = ProductKind::single;
    QSizeF outer;                          ///< the design's outer size as hung, inches
    const CustomLayout* layout = nullptr;  ///< the custom layout the design uses, when it exists
    const FrameStyle* frame = nullptr;     ///< the design's moulding, when it exists
};

/// The surcharges of the framed option groups at their effective choices (an untouched group is charged
/// at its default entry; an entry without a price adds 0).
double framedOptionsPrice(const AppSettings& settings, const TextMap& choices);

/// The price of a single, collage or cluster: the layout's price when it gives one, else the framed rate
/// card (singles always, collages only when the studio says so, clusters never) looked up on the glass or
/// the outer size; a price above 0 gets the moulding's uplift; the option surcharges are added last.
double framedPrice(const AppSettings& settings, const FramedPriceInput& input, const TextMap& choices);

/// The price of a wall-art panel: its custom layout's price when it gives one, else the wall-art rate card
/// on the panel's area, else 0. No uplift and no surcharges.
double wallArtPrice(const AppSettings& settings, QSizeF area, const CustomLayout* layout);
/// The same for `panel`, its area and layout looked up in `layouts`.
double wallArtPrice(const AppSettings& settings, const CollageDesign& panel, const std::vector<CustomLayout>& layouts);

/// The first layout of `layouts` with `id`; null for none.
const CustomLayout* findLayout(const std::vector<CustomLayout>& layouts, const std::optional<QUuid>& id);

}  // namespace corvane::buy
