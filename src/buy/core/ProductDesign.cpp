/*
 * Resolves the Buy screen's design value into one ProductDesign, then answers price, wording and
 * cart checks from it. resolveDesign copies what it finds in the catalogue and the Folio, so the
 * result does not follow later changes to them and has to be resolved again. The checks, photo
 * lists and cart line go through shownPlacements, which keeps placements beyond the current
 * openings out of them all. Pricing and wording then branch on the kind's traits: framed, flat, or
 * else wall art.
 */
#include "buy/core/ProductDesign.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/core/DesignFacts.h"
#include "model/DimensionText.h"
#include "model/JsonFwd.h"
#include "model/RateCard.h"

#include <algorithm>

namespace corvane::buy {
namespace {

const QString kSubtitleSeparator = QStringLiteral(" · ");

// Keeps an entry for an empty placement, unlike placedImageIDs, which skips it.
std::vector<std::optional<QUuid>> openingImageIDs(std::span<const Placement> placements) {
    std::vector<std::optional<QUuid>> ids;
    for (const Placement& p : placements) ids.push_back(p.imageID);
    return ids;
}

/// The wording of the layout's text boxes that `design` fills, trimmed, in box order.
QStringList layoutWording(const CollageDesign& design, const CustomLayout& layout) {
    QStringList out;
    for (const LayoutText& box : layout.texts) {
        // A box the design leaves blank adds nothing, so the list is empty when no wording is
        // filled; isFilled relies on that.
        const QString text = layoutTextValue(design, box);
        if (!text.isEmpty()) out << text;
    }
    return out;
}

/// The photo's file name, or "—" for an empty opening or a photo gone from the Folio.
QString photoName(const ProductDesign& design, const Placement& placement) {
    const ImageItem* photo = imageItem(design.photos, placement.imageID);
    return photo ? photo->filename : QStringLiteral("—");
}

}  // namespace

ProductDesign resolveDesign(const BuyDesignSnapshot& value, const DesignSources& sources) {
    ProductDesign out;
    out.kind = currentKind(value);
    out.slot = currentSlot(value);
    out.design = slotDesign(value, out.slot);
    // Wall art shares the collage type, so its design may store a frame id. framedField ignores it
    // for a kind without a frame, which leaves the frame empty and its width 0.
    const auto frameID = framedField(
        out.kind, out.design, [](const auto& d) { return d.frameID; }, std::optional<QUuid>());
    out.frame = entryWithID(sources.frames, frameID);
    out.layout = entryWithID(sources.layouts, customLayoutID(value, out.kind));
    const double frameWidth = frameWidthOf(out.frame);
    const bool framed = traitsOf(out.kind).holdsFrame;
    std::visit(
        [&](const auto& d) {
            // Needs the frame resolved above, as the moulding widens the piece on both sides.
            out.outer = outerSizeOf(d, framed, frameWidth, sources.layouts);
            out.openings = openingsOf(d, frameWidth, sources.layouts);
            out.layoutArea = out.outer;
            if constexpr (std::is_same_v<std::decay_t<decltype(d)>, CollageDesign>) {
                // The area before mount and moulding, which wall art is priced by. A framed 20 ×
                // 30 collage with a 2in mount and a 1in moulding keeps 20 × 30 here, while its
                // outer size grows by 2 × 2 + 2 × 1 = 6 to 26 × 36.
                const DesignGeometry area = d.outerSize(sources.layouts);
                out.layoutArea = {area.width, area.height};
                // A layout slot is its kind's layout slot, so its wording is that of the layout it names.
                if (d.usesCustomLayout() && out.layout) out.layoutWording = layoutWording(d, *out.layout);
            }
        },
        out.design);
    out.optionChoices = value.framedOptionChoices;
    out.textValues = value.framedTextValues;
    // Must follow the visit: the placed ids are read from the design and cut to the openings set
    // there.
    const std::vector<QUuid> placed = placedImageIDs(out);
    // Walks the Folio rather than the ids, so photos come in Folio order and a photo placed twice
    // is not copied twice. Ids the Folio lacks are left out, which is how placesOnlyFolioPhotos
    // notices them.
    for (const ImageItem& photo : sources.photos)
        if (std::ranges::find(placed, photo.id) != placed.end()) out.photos.push_back(photo);
    return out;
}

double frameWidthOf(const std::optional<FrameStyle>& frame) { return frame ? frame->widthInches() : 0.0; }

const std::vector<SizePreset>& sizePresetsFor(const AppSettings& settings, ProductKind kind) {
    return kind == ProductKind::canvas ? settings.canvasSizes : settings.printSizes;
}

std::span<const Placement> shownPlacements(const ProductDesign& design) {
    const std::span<const Placement> placements = placementsOf(design.design);
    // The clamp is required because first() must not ask for more than the span holds. With 3
    // openings, 5 placements give 3; with 4 openings, 2 placements give 2. The span points into
    // the design, so it must not outlive it.
    return placements.first(std::min(design.openings, placements.size()));
}

std::vector<QUuid> placedImageIDs(const ProductDesign& design) { return placedImageIDs(shownPlacements(design)); }

bool isFilled(const ProductDesign& design) {
    const bool photo = anyPhoto(shownPlacements(design), design.openings);
    // Layout wording alone counts as content, but only for a collage-type design.
    return photo || (std::holds_alternative<CollageDesign>(design.design) && !design.layoutWording.isEmpty());
}

bool hasBlackAndWhitePhoto(const ProductDesign& design) { return anyBlackAndWhite(shownPlacements(design)); }

bool requiredFramedFieldsFilled(const ProductDesign& design, const AppSettings& settings) {
    return requiredFramedFieldsFilled(settings, design.kind, design.textValues);
}

bool placesOnlyFolioPhotos(const ProductDesign& design) {
    // True when nothing is placed, so a layout with only wording passes.
    return std::ranges::all_of(placedImageIDs(design),
                               [&](const QUuid& id) { return imageItem(design.photos, id) != nullptr; });
}

bool canAddDesign(const ProductDesign& design, const AppSettings& settings) {
    if (!requiredFramedFieldsFilled(design, settings)) return false;
    // Every framed kind needs a moulding that the catalogue still holds; the rest is having content.
    if (traitsOf(design.kind).holdsFrame && !design.frame) return false;
    // Both are needed: isFilled looks only at whether an opening names a photo, so one removed
    // from the Folio still counts as filled and is refused by the second check.
    return isFilled(design) && placesOnlyFolioPhotos(design);
}

double designPrice(const ProductDesign& design, const AppSettings& settings) {
    const KindTraits& kind = traitsOf(design.kind);
    const CustomLayout* layout = design.layout ? &*design.layout : nullptr;
    if (kind.holdsFrame) {
        // The input only points at the design's layout and frame; a missing moulding is passed as
        // null.
        const FramedPriceInput input{.kind = design.kind,
                                     .outer = design.outer,
                                     .layout = layout,
                                     .frame = design.frame ? &*design.frame : nullptr};
        return framedPrice(settings, input, design.optionChoices);
    }
    if (kind.flat) {
        const auto* flat = std::get_if<FlatDesign>(&design.design);
        return flat ? presetPrice(sizePresetsFor(settings, design.kind), flat->widthInches, flat->heightInches) : 0;
    }
    // Wall art is charged by the area of its grid or layout, not by its outer size.
    return wallArtPrice(settings, design.layoutArea, layout);
}

std::optional<QString> cartSizeText(const ProductDesign& design, const AppSettings& settings) {
    const QString each = QStringLiteral("Each ");
    return std::visit(
        [&](const auto& d) -> std::optional<QString> {
            using Design = std::decay_t<decltype(d)>;
            // Only a plain single is a FramedDesign; a single on a custom layout is held as a
            // CollageDesign and gets no size text.
            if constexpr (std::is_same_v<Design, FramedDesign>) {
                return printSizeText(settings, QStringLiteral("Print "), d.aspect, d.imageInches);
            } else if constexpr (std::is_same_v<Design, CollageDesign>) {
                if (d.usesCustomLayout()) return std::nullopt;
                return printSizeText(settings, each, d.cellAspect, d.cellInches);
            } else if constexpr (std::is_same_v<Design, ClusterDesign>) {
                if (d.usesCustomLayout()) return std::nullopt;
                return printSizeText(settings, each, d.eachAspect, d.eachInches);
            } else {
                return std::nullopt;
            }
        },
        design.design);
}

QString mountWording(const ProductDesign& design, const AppSettings& settings) {
    // The type of `fixed` sets the result type, so the colour's default is spelled as an optional
    // id. A kind without a frame reads as mount 0, no colour and not double, whatever its design
    // stores.
    const auto field = [&](auto read, auto fixed) { return framedField(design.kind, design.design, read, fixed); };
    return mountWording(settings, field([](const auto& d) { return d.mountInches; }, 0.0),
                        field([](const auto& d) { return d.mountColourID; }, std::optional<QUuid>()),
                        field([](const auto& d) { return d.doubleMount; }, false));
}

QStringList framedChoiceLines(const ProductDesign& design, const AppSettings& settings) {
    return framedChoiceLines(settings, design.kind, design.optionChoices, design.textValues);
}

CartLineText cartLineText(const ProductDesign& design, const AppSettings& settings) {
    const KindTraits& kind = traitsOf(design.kind);
    const std::span<const Placement> placements = shownPlacements(design);
    const QString overall = dimensionText(settings, design.outer.width(), design.outer.height());
    const auto sizeText = cartSizeText(design, settings);
    // Carries its own separator, so a design without a size text starts its subtitle cleanly with
    // the next part.
    const QString sizePrefix = sizeText ? *sizeText + kSubtitleSeparator : QString();

    CartLineText line;
    line.title =
        QString::fromUtf8(kind.cartTitle) + (hasBlackAndWhitePhoto(design) ? QStringLiteral(" (B&W)") : QString());
    if (kind.flat) {
        line.subtitle = overall + QStringLiteral(" · Borderless");
        line.detail = QStringLiteral("Image: ") + photoName(design, placementAt(placements, 0));
        return line;
    }
    const QString names = placedImageNames(design.photos, openingImageIDs(placements));
    if (!kind.holdsFrame) {  // wall art
        // Counts the openings, not the photos placed, so empty ones are included.
        line.subtitle = sizePrefix + overall + kSubtitleSeparator + imageCountText(qsizetype(design.openings));
        line.detail = joinLineParts({names, layoutTextSummary(design.layoutWording)});
        return line;
    }
    const FrameStyle* frame = design.frame ? &*design.frame : nullptr;
    // A moulding gone from the catalogue reads as "No frame". canAddDesign refuses such a design,
    // but its wording can still be asked for.
    line.subtitle = sizePrefix + QStringLiteral("Frame: ") + (frame ? frame->name : QStringLiteral("No frame"));
    if (std::holds_alternative<ClusterDesign>(design.design)) {
        // A cluster keeps every part, so a cluster whose photos are gone still shows their empty place.
        line.detail =
            joinLineParts(QStringList{overall + QStringLiteral(" wall"), mountWording(design, settings), names} +
                              framedChoiceLines(design, settings),
                          false);
        return line;
    }
    // The detail runs from overall size, glass and mount to photos, then options and wording. A
    // plain single names its one photo, or "—"; a collage-type design lists its names and layout
    // wording.
    QStringList parts{overall + QStringLiteral(" overall"), glassText(settings, frame, design.outer),
                      mountWording(design, settings)};
    if (std::holds_alternative<FramedDesign>(design.design))
        parts << photoName(design, placementAt(placements, 0));
    else
        parts << names << layoutTextSummary(design.layoutWording);
    line.detail = joinLineParts(parts + framedChoiceLines(design, settings));
    return line;
}

}  // namespace corvane::buy
