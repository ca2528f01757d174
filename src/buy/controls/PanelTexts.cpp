/*
 * Picks the placement hint for a product kind and decides whether a framed design has a glass size
 * to show.
 */
#include "buy/controls/PanelTexts.h"

#include "buy/core/KindTraits.h"

namespace corvane::buy {

QString placementHint(ProductKind kind, bool singleUsesCustomLayout) {
    // Tested before the kind's traits, so a custom single frame gets its own hint whatever its
    // oneOpening says.
    if (kind == ProductKind::single && singleUsesCustomLayout)
        return QStringLiteral(
            "Drag photos onto the cell(s) \u00B7 type the wording below \u00B7 edit the layout with the \u270E "
            "button.");
    if (traitsOf(kind).oneOpening)
        return QStringLiteral("Drag a photo from the left onto the image, or select it to place it.");
    return QStringLiteral("Drag photos from the left onto the cells in the preview \u00B7 click one to crop it.");
}

std::optional<QSizeF> glassSize(ProductCategory category, ProductKind framedKind, const FrameStyle* frame,
                                QSizeF outer) {
    if (category != ProductCategory::framed) return std::nullopt;
    if (framedKind != ProductKind::single && framedKind != ProductKind::collage) return std::nullopt;
    if (!frame) return std::nullopt;
    // The negated comparison also turns away a width that is not a number; exactly 0.01 gives no
    // size either.
    if (!(frame->widthInches() > 0.01)) return std::nullopt;
    return frame->glassSize(outer);
}

}  // namespace corvane::buy
