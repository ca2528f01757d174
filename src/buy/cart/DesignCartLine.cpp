/*
 * Turns the design on the Buy screen into what the cart needs: its wording, its price and the
 * answer to whether its required wording is filled. Two questions steer the branches: the product
 * kind decides title, size text and price route, while the design slot decides which stored design
 * is read, since a single can sit in its plain slot or in a custom-layout one. Several functions
 * only gather the current values from the state and pass them to an overload of the same name that
 * takes plain arguments. Wording and prices rest on the catalogue's settings, and nothing here
 * changes the state.
 */
#include "buy/cart/DesignCartLine.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "model/DimensionText.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::buy {
namespace {

const AppSettings& settingsOf(const BuyState& state) { return state.catalogue().settings(); }

// The flag alone is not enough: an opening left empty can still carry blackAndWhite, and it must
// not put "(B&W)" in the title.
bool anyBlackAndWhite(const std::vector<Placement>& placements) {
    return std::any_of(placements.begin(), placements.end(),
                       [](const Placement& p) { return p.imageID && p.blackAndWhite; });
}

}  // namespace

// Goes by slot, not by kind, so that a single on a custom layout is judged by its collage-style
// placements and not by the placement in the plain single slot. Slots with one placement are
// wrapped in a one-element list to share the same test.
bool hasBlackAndWhitePhoto(const BuyState& state) {
    switch (currentSlot(state)) {
        case DesignSlot::single:
            return anyBlackAndWhite({state.single().placement});
        case DesignSlot::cluster:
            return anyBlackAndWhite(state.cluster().placements);
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            return anyBlackAndWhite({currentFlatDesign(state).placement});
        case DesignSlot::singleCustom:
        case DesignSlot::collage:
        case DesignSlot::artPanel:
            return anyBlackAndWhite(collageDesign(state, currentSlot(state)).placements);
    }
    return false;
}

// A custom layout has no one print size that would hold for the whole piece, so those designs
// return nothing and the caller leaves the size out.
std::optional<QString> cartSizeText(const BuyState& state) {
    const AppSettings& settings = settingsOf(state);
    const QString each = QStringLiteral("Each ");
    switch (currentKind(state)) {
        case ProductKind::single:
            // The custom-layout form of a single lives in singleCustom(), so the question goes
            // there, while the aspect and size below come from the plain single.
            if (state.singleCustom().usesCustomLayout()) return std::nullopt;
            return printSizeText(settings, QStringLiteral("Print "), state.single().aspect, state.single().imageInches);
        case ProductKind::collage:
            if (state.collage().usesCustomLayout()) return std::nullopt;
            return printSizeText(settings, each, state.collage().cellAspect, state.collage().cellInches);
        case ProductKind::cluster:
            if (state.cluster().usesCustomLayout()) return std::nullopt;
            return printSizeText(settings, each, state.cluster().eachAspect, state.cluster().eachInches);
        case ProductKind::artPanel:
            if (state.artPanel().usesCustomLayout()) return std::nullopt;
            return printSizeText(settings, each, state.artPanel().cellAspect, state.artPanel().cellInches);
        case ProductKind::print:
        case ProductKind::canvas:
            // Prints and canvases already give their overall size in the subtitle, so a size
            // prefix would say it twice.
            return std::nullopt;
    }
    return std::nullopt;
}

QString mountWording(const BuyState& state) {
    // The longer argument list selects the overload that works on plain values, so this is no
    // recursion. The wrappers below work the same way.
    return mountWording(settingsOf(state), currentMountInches(state), currentMountColourID(state),
                        currentDoubleMount(state));
}

bool requiredFramedFieldsFilled(const BuyState& state) {
    return requiredFramedFieldsFilled(settingsOf(state), currentKind(state), state.framedTextValues());
}

QStringList framedChoiceLines(const BuyState& state) {
    return framedChoiceLines(settingsOf(state), currentKind(state), state.framedOptionChoices(),
                             state.framedTextValues());
}

double framedOptionsPrice(const BuyState& state) {
    return framedOptionsPrice(settingsOf(state), state.framedOptionChoices());
}

// Collects kind, outer size, custom layout and frame into one input and hands it on together with
// the chosen options. A missing layout or frame is passed as null.
double framedPrice(const BuyState& state) {
    const ProductKind kind = currentKind(state);
    const auto layout = activeCustomLayout(state, kind);
    const auto frame = currentFrameStyle(state);
    // The input holds bare pointers into the locals layout and frame, so both must stay alive
    // until the call below has returned. Do not fold them into temporaries.
    const FramedPriceInput input{.kind = kind,
                                 .outer = outerSize(state),
                                 .layout = layout ? &*layout : nullptr,
                                 .frame = frame ? &*frame : nullptr};
    return framedPrice(settingsOf(state), input, state.framedOptionChoices());
}

double wallArtPrice(const BuyState& state) {
    return wallArtPrice(settingsOf(state), state.artPanel(), state.catalogue().customLayouts());
}

// Returns a reference into the settings and not a copy, so use it at once and do not keep it
// across a change of settings.
const std::vector<SizePreset>& currentSizePresets(const BuyState& state) {
    const AppSettings& settings = settingsOf(state);
    return state.category() == ProductCategory::canvas ? settings.canvasSizes : settings.printSizes;
}

// A new product kind needs a case here, or its price falls through to the 0 at the end.
double designPrice(const BuyState& state) {
    switch (currentKind(state)) {
        case ProductKind::single:
        case ProductKind::collage:
        case ProductKind::cluster:
            return framedPrice(state);
        case ProductKind::artPanel:
            return wallArtPrice(state);
        case ProductKind::print:
        case ProductKind::canvas: {
            const FlatDesign& flat = currentFlatDesign(state);
            // Flat designs are priced by looking up their width and height in the size list,
            // unlike framed pieces, which are priced from a computed outer size, frame and
            // options.
            return presetPrice(currentSizePresets(state), flat.widthInches, flat.heightInches);
        }
    }
    return 0;
}

namespace {

/// The photo's file name, or "—" for an empty opening or a photo gone from the Folio.
QString photoName(const BuyState& state, const Placement& placement) {
    const auto photo = imageItem(state, placement.imageID);
    return photo ? photo->filename : QStringLiteral("—");
}

// The default branch serves the plain single. The caller asks only for framed kinds, so wall art,
// prints and canvases do not reach it.
QString framedTitle(ProductKind kind) {
    switch (kind) {
        case ProductKind::collage:
            return QStringLiteral("Framed image (Collage)");
        case ProductKind::cluster:
            return QStringLiteral("Framed image (Cluster)");
        default:
            return QStringLiteral("Framed image");
    }
}

}  // namespace

// Builds the values shared by the kinds first, then lets each kind put together its own subtitle
// and detail. The raw outer size is kept beside its formatted text because the glass wording needs
// the numbers.
CartLineText cartLineText(const BuyState& state) {
    const AppSettings& settings = settingsOf(state);
    const std::vector<ImageItem>& photos = state.photos().items();
    const ProductKind kind = currentKind(state);
    const QSizeF outer = outerSize(state);
    const QString overall = dimensionText(settings, outer.width(), outer.height());
    const QString bw = hasBlackAndWhitePhoto(state) ? QStringLiteral(" (B&W)") : QString();
    const auto sizeText = cartSizeText(state);
    // The separator belongs to the prefix, so a design without a size text does not start with a
    // stray dot. With a size the subtitle reads "Each 10.0 × 10.0in · Frame: No frame"; without
    // one it is just "Frame: No frame".
    const QString sizePrefix = sizeText ? *sizeText + QStringLiteral(" · ") : QString();

    CartLineText line;
    switch (kind) {
        case ProductKind::single:
        case ProductKind::collage:
        case ProductKind::cluster: {
            const auto frame = currentFrameStyle(state);
            line.title = framedTitle(kind) + bw;
            line.subtitle = sizePrefix + QStringLiteral("Frame: ") + (frame ? frame->name : QStringLiteral("No frame"));
            QStringList parts;
            if (kind == ProductKind::cluster) {
                parts << overall + QStringLiteral(" wall") << mountWording(state)
                      << placedImageNames(photos, state.cluster().imageIDs()) << framedChoiceLines(state);
                // A cluster keeps every part, so a cluster whose photos are gone still shows their empty place.
                line.detail = joinLineParts(parts, false);
                // Leaves before the glass, photo and layout-text parts below, which are for
                // singles and collages only.
                break;
            }
            // The order of the parts is the order in which they appear in the line: overall size,
            // glass, mount, photos, layout wording, then the chosen options.
            parts << overall + QStringLiteral(" overall") << glassText(settings, frame ? &*frame : nullptr, outer)
                  << mountWording(state);
            // Clusters have left by now, so the other branch means a single on a custom layout or
            // a collage. Both hold several openings and may carry layout texts, which the plain
            // single does not list.
            if (currentSlot(state) == DesignSlot::single) {
                parts << photoName(state, state.single().placement);
            } else {
                const CollageDesign& design = collageDesign(state, currentSlot(state));
                parts << placedImageNames(photos, design.imageIDs()) << layoutTextSummary(layoutTexts(state));
            }
            parts << framedChoiceLines(state);
            line.detail = joinLineParts(parts);
            break;
        }
        case ProductKind::artPanel: {
            const CollageDesign& panel = state.artPanel();
            // Counts the openings of the resolved layout, not the photos placed: a panel with six
            // openings and four photos is still counted as six. The custom layouts are passed in
            // because the panel may be built on one of them.
            const auto openings = panel.outerSize(state.catalogue().customLayouts()).openings.size();
            line.title = QStringLiteral("Wall art") + bw;
            line.subtitle = sizePrefix + overall + QStringLiteral(" · ") + imageCountText(qsizetype(openings));
            // Wall art lists no frame, glass, mount or framed options, so its detail is only photo
            // names and layout wording.
            line.detail =
                joinLineParts({placedImageNames(photos, panel.imageIDs()), layoutTextSummary(layoutTexts(state))});
            break;
        }
        case ProductKind::print:
        case ProductKind::canvas:
            line.title = (kind == ProductKind::print ? QStringLiteral("Print") : QStringLiteral("Canvas / block")) + bw;
            line.subtitle = overall + QStringLiteral(" · Borderless");
            line.detail = QStringLiteral("Image: ") + photoName(state, currentFlatDesign(state).placement);
            break;
    }
    return line;
}

}  // namespace corvane::buy
