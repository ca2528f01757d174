/*
 * Puts a stored layout to use on the design of its kind. useCustomLayout sets the layout id, moves
 * a single's photo across, copies the layout's defaults in and then limits the selected cell. The
 * defaults are read from the catalogue entry and not from the layout passed in, so an unsaved
 * layout would be named by the design without its defaults being applied.
 */
#include "buy/state/LayoutApplication.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::buy {

namespace {

// The pointer leads into the list itself and holds only until that list changes.
template <class T>
const T* findByID(const std::vector<T>& list, const QUuid& id) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& entry) { return entry.id == id; });
    return it == list.end() ? nullptr : &*it;
}

/// The frame and mount defaults of `layout` put into `design`.
template <class Design>
void takeDefaults(Design& design, const CustomLayout& layout, const store::StudioCatalogue& catalogue, bool withFrame) {
    // A default frame missing from the catalogue is passed over and the design keeps its own; the
    // mount is replaced either way.
    if (withFrame && layout.defaultFrameID && findByID(catalogue.frames(), *layout.defaultFrameID))
        design.frameID = layout.defaultFrameID;
    design.mountInches = layout.defaultMountInches;
}

}  // namespace

// Neither direction overwrites a photo: nothing happens when the target already has one or the
// source has none.
void carrySinglePhoto(BuyState& state, bool toCustom) {
    const Placement& plain = state.design().single.placement;
    const std::vector<Placement>& placements = state.design().singleCustom.placements;
    const auto withPhoto =
        std::find_if(placements.begin(), placements.end(), [](const Placement& p) { return p.imageID.has_value(); });
    if (toCustom) {
        if (!plain.imageID || withPhoto != placements.end()) return;
        // Changes are made on a copy, because `plain` and `placements` refer into the state's live
        // design.
        CollageDesign custom = state.design().singleCustom;
        custom.setImage(plain.imageID, 0);
        // Relies on setImage having left an entry at index 0, so it must come second.
        custom.placements[0].blackAndWhite = plain.blackAndWhite;
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = std::move(custom); });
        return;
    }
    if (plain.imageID || withPhoto == placements.end()) return;
    FramedDesign single = state.design().single;
    single.placement.imageID = withPhoto->imageID;
    // The custom opening's zoom and offsets are not carried over; the plain frame starts centred
    // at zoom 1.
    single.placement.zoom = 1;
    single.placement.offsetX = 0;
    single.placement.offsetY = 0;
    state.editDesign([&](BuyDesignSnapshot& edited) { edited.single = std::move(single); });
}

void applyLayout(BuyState& state, const QUuid& layoutID, ProductKind kind) {
    const store::StudioCatalogue& catalogue = state.catalogue();
    const CustomLayout* layout = findByID(catalogue.customLayouts(), layoutID);
    if (!layout) return;
    state.editDesign([&](BuyDesignSnapshot& design) {
        editSlot(design, traitsOf(kind).customLayoutSlot, [&](auto& d) {
            using Design = std::decay_t<decltype(d)>;
            // Wall art has no moulding to take; a cluster also takes the layout's own mount of each frame.
            if constexpr (!oneOpening<Design>) takeDefaults(d, *layout, catalogue, traitsOf(kind).holdsFrame);
            if constexpr (std::is_same_v<Design, ClusterDesign>) {
                std::map<QString, double> mounts;
                // Keys are cell indexes as text: mounts of 2 on cell 0 and 3 on cell 2 give {"0":
                // 2, "2": 3}.
                for (std::size_t i = 0; i < layout->cells.size(); ++i)
                    if (layout->cells[i].mountInches) mounts[QString::number(i)] = *layout->cells[i].mountInches;
                // Without any such mounts the field is cleared, so those of an earlier layout do
                // not linger.
                d.cellMounts = mounts.empty() ? std::nullopt : std::optional(std::move(mounts));
            }
        });
    });
}

void useCustomLayout(BuyState& state, const CustomLayout& layout) {
    state.editDesign([&](BuyDesignSnapshot& design) {
        editSlot(design, traitsOf(layout.kind).customLayoutSlot, [&](auto& d) {
            if constexpr (!oneOpening<std::decay_t<decltype(d)>>) d.customLayoutID = layout.id;
        });
    });
    // A single now on its layout shows the photo its plain frame held.
    if (layout.kind == ProductKind::single) carrySinglePhoto(state, true);
    applyLayout(state, layout.id, layout.kind);
    // Comes last, since the opening count depends on the layout now in use.
    clampSelectedCell(state);
}

}  // namespace corvane::buy
