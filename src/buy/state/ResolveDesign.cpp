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
    out.outer = outerSize(state);
    out.layoutArea = out.outer;
    if (const auto* collage = std::get_if<CollageDesign>(&out.design)) {
        const DesignGeometry area = collage->outerSize(state.catalogue().customLayouts());
        out.layoutArea = {area.width, area.height};
    }
    out.openings = std::size_t(cellCount(state));
    if (traitsOf(out.slot).layout)
        for (const RenderedText& text : layoutTexts(state)) out.layoutWording << text.text;
    out.optionChoices = state.framedOptionChoices();
    out.textValues = state.framedTextValues();
    const std::vector<QUuid> placed = placedImageIDs(out);
    for (const ImageItem& photo : state.photos().items())
        if (std::find(placed.begin(), placed.end(), photo.id) != placed.end()) out.photos.push_back(photo);
    return out;
}

}  // namespace corvane::buy
