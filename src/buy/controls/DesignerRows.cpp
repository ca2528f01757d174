/*
 * Turns catalogue sizes, option entries and text callbacks into the plain rows and bindings that
 * controls use, and re-clamps a photo's placement. Nothing is kept between calls.
 */
#include "buy/controls/DesignerRows.h"

#include "buy/core/CatalogueChoices.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace corvane::buy {

// Each lambda owns its copy of the id and its moved-in callable, so the binding does not depend on
// the arguments' lifetime.
TextBinding textBinding(const QUuid& id, TextGetter get, TextSetter set) {
    return TextBinding{[id, get = std::move(get)] { return get(id); },
                       [id, set = std::move(set)](const QString& text) { set(text, id); }};
}

TextRow taggedTextRow(const QString& text) { return TextRow{text, text}; }

IdRow sizePickerRow(const AlbumSize& size) { return IdRow{sizeText(size), size.id}; }

std::vector<IdRow> sizePickerRows(std::span<const AlbumSize> sizes) {
    std::vector<IdRow> rows;
    rows.reserve(sizes.size());
    for (const AlbumSize& size : sizes) rows.push_back(sizePickerRow(size));
    return rows;
}

std::vector<TextRow> optionEntryRows(const AlbumOptionGroup& group) {
    std::vector<TextRow> rows{TextRow{QStringLiteral("—"), QString()}};
    for (const QString& entry : group.entries) rows.push_back(taggedTextRow(entry));
    return rows;
}

void clampPlacement(Placement& placement, double openingAspect, std::span<const ImageItem> photos) {
    const ImageItem* photo = imageItem(photos, placement.imageID);
    if (!photo || photo->pixelWidth < 1 || photo->pixelHeight < 1) {
        placement = placement.clamped(QSizeF(), QSizeF());
        return;
    }
    // A NaN, infinite, zero or negative aspect becomes 0 before it reaches the clamp. The opening
    // is passed as width over a height of 1, so aspect 0.8 becomes 0.8 × 1.
    const double aspect = std::isfinite(openingAspect) && openingAspect > 0 ? openingAspect : 0.0;
    placement = placement.clamped(QSizeF(aspect, 1.0), QSizeF(double(photo->pixelWidth), double(photo->pixelHeight)));
}

}  // namespace corvane::buy
