/*
 * Makes the rows, texts and bindings that the product designers' controls show, and looks up and
 * clamps placed photos. The functions keep no state: each works from its arguments alone.
 */
#include "buy/products/DesignerRows.h"

#include "model/AppSettings.h"
#include "platform/Format.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace corvane::buy::products {

// Fixes the identifier into both callbacks, so a control can read and write its text without
// knowing the key. The getter takes the identifier alone, the setter the text first.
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
    // The dash row carries the empty text, which the cart lines treat as no choice.
    std::vector<TextRow> rows{TextRow{QStringLiteral("—"), QString()}};
    for (const QString& entry : group.entries) rows.push_back(taggedTextRow(entry));
    return rows;
}

QString sizeNumberText(double inches) {
    // 8.0 prints as "8", while 8.5 goes on to the decimal form. The limit of 1e15 keeps the cast
    // in range and turns infinity away; NaN is unequal to itself and also goes on.
    const double whole = std::round(inches);
    // Whole lengths print without a decimal point; the integer text avoids "%g"'s exponent form.
    if (whole == inches && std::abs(whole) < 1e15) return QString::number(static_cast<qint64>(whole));
    return platform::format::f1(inches);
}

QString sizeText(const AlbumSize& size) {
    return sizeNumberText(size.widthInches) + QStringLiteral(" × ") + sizeNumberText(size.heightInches) +
           QStringLiteral(" in");
}

QString priceSuffix(const AppSettings& settings, double price) {
    // Written as a negated test so that NaN gives no suffix either, like zero and negative prices.
    if (!(price > 0)) return {};
    return QStringLiteral(" · ") + settings.formatCurrency(price);
}

const ImageItem* imageItem(std::span<const ImageItem> photos, const std::optional<QUuid>& id) {
    if (!id) return nullptr;
    const auto found = std::find_if(photos.begin(), photos.end(), [&](const ImageItem& p) { return p.id == *id; });
    // The pointer leads into the caller's span and holds only as long as those items stay in
    // place.
    return found == photos.end() ? nullptr : &*found;
}

void clampPlacement(Placement& placement, double openingAspect, std::span<const ImageItem> photos) {
    const ImageItem* photo = imageItem(photos, placement.imageID);
    if (!photo || photo->pixelWidth < 1 || photo->pixelHeight < 1) {
        placement = placement.clamped(QSizeF(), QSizeF());
        return;
    }
    const double aspect = std::isfinite(openingAspect) && openingAspect > 0 ? openingAspect : 0.0;
    // Only the opening's ratio is known, so it is passed with height 1: an 8 × 10 opening becomes
    // 0.8 × 1.
    placement = placement.clamped(QSizeF(aspect, 1.0), QSizeF(double(photo->pixelWidth), double(photo->pixelHeight)));
}

}  // namespace corvane::buy::products
