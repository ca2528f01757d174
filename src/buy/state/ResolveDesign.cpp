/*
 * Fills one ProductDesign in dependency order. The kind and slot come first because they select
 * the design and the custom layout, and the frame's width then feeds the outer size and openings.
 * The placed photos come last, found from the value built so far.
 */
#include "buy/state/ResolveDesign.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::buy {

ProductDesign resolveDesign(const BuyState& state) {
    ProductDesign out;
    out.kind = currentKind(state);
    out.slot = currentSlot(state);
    out.design = slotDesign(state, out.slot);
    out.frame = currentFrameStyle(state);
    out.layout = activeCustomLayout(state, out.kind);
    const std::vector<CustomLayout>& layouts = state.catalogue().customLayouts();
    // Without a frame style the sizes and openings are worked out with a moulding width of 0.
    const double frameWidth = out.frame ? out.frame->widthInches() : 0.0;
    const bool framed = traitsOf(out.kind).holdsFrame;
    std::visit(
        [&](const auto& d) {
            out.outer = outerSizeOf(d, framed, frameWidth, layouts);
            out.openings = openingsOf(d, frameWidth, layouts);
            out.layoutArea = out.outer;
            // A collage replaces the area just set with its own outer size; if constexpr leaves
            // the call out for the other design types.
            if constexpr (std::is_same_v<std::decay_t<decltype(d)>, CollageDesign>) {
                const DesignGeometry area = d.outerSize(layouts);
                out.layoutArea = {area.width, area.height};
            }
        },
        out.design);
    if (traitsOf(out.slot).layout)
        for (const RenderedText& text : layoutTexts(state)) out.layoutWording << text.text;
    out.optionChoices = state.framedOptionChoices();
    out.textValues = state.framedTextValues();
    const std::vector<QUuid> placed = placedImageIDs(out);
    // Walking the library keeps its order, lists a photo placed twice once, and drops identifiers
    // it no longer has.
    for (const ImageItem& photo : state.photos().items())
        if (std::find(placed.begin(), placed.end(), photo.id) != placed.end()) out.photos.push_back(photo);
    return out;
}

}  // namespace corvane::buy
