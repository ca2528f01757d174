#include "buy/state/LayoutApplication.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::buy {

namespace {

template <class T>
const T* findByID(const std::vector<T>& list, const QUuid& id) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& entry) { return entry.id == id; });
    return it == list.end() ? nullptr : &*it;
}

/// The frame and mount defaults of `layout` put into `design`.
template <class Design>
void takeDefaults(Design& design, const CustomLayout& layout, const store::StudioCatalogue& catalogue, bool withFrame) {
    if (withFrame && layout.defaultFrameID && findByID(catalogue.frames(), *layout.defaultFrameID))
        design.frameID = layout.defaultFrameID;
    design.mountInches = layout.defaultMountInches;
}

}  // namespace

void carrySinglePhoto(BuyState& state, bool toCustom) {
    const Placement& plain = state.single().placement;
    const std::vector<Placement>& placements = state.singleCustom().placements;
    const auto withPhoto =
        std::find_if(placements.begin(), placements.end(), [](const Placement& p) { return p.imageID.has_value(); });
    if (toCustom) {
        if (!plain.imageID || withPhoto != placements.end()) return;
        CollageDesign custom = state.singleCustom();
        custom.setImage(plain.imageID, 0);
        custom.placements[0].blackAndWhite = plain.blackAndWhite;
        state.setSingleCustom(std::move(custom));
        return;
    }
    if (plain.imageID || withPhoto == placements.end()) return;
    FramedDesign single = state.single();
    single.placement.imageID = withPhoto->imageID;
    single.placement.zoom = 1;
    single.placement.offsetX = 0;
    single.placement.offsetY = 0;
    state.setSingle(std::move(single));
}

void applyLayout(BuyState& state, const QUuid& layoutID, ProductKind kind) {
    const store::StudioCatalogue& catalogue = state.catalogue();
    const CustomLayout* layout = findByID(catalogue.customLayouts(), layoutID);
    if (!layout) return;
    switch (kind) {
        case ProductKind::single:
        case ProductKind::collage:
        case ProductKind::artPanel: {
            const DesignSlot slot = traitsOf(kind).customLayoutSlot;
            CollageDesign design = collageDesign(state, slot);
            takeDefaults(design, *layout, catalogue, kind != ProductKind::artPanel);
            setCollageDesign(state, slot, std::move(design));
            return;
        }
        case ProductKind::cluster: {
            ClusterDesign cluster = state.cluster();
            takeDefaults(cluster, *layout, catalogue, true);
            std::map<QString, double> mounts;
            for (std::size_t i = 0; i < layout->cells.size(); ++i)
                if (layout->cells[i].mountInches) mounts[QString::number(i)] = *layout->cells[i].mountInches;
            cluster.cellMounts = mounts.empty() ? std::nullopt : std::optional(std::move(mounts));
            state.setCluster(std::move(cluster));
            return;
        }
        case ProductKind::print:
        case ProductKind::canvas:
            return;
    }
}

void useCustomLayout(BuyState& state, const CustomLayout& layout) {
    switch (layout.kind) {
        case ProductKind::single: {
            CollageDesign custom = state.singleCustom();
            custom.customLayoutID = layout.id;
            state.setSingleCustom(std::move(custom));
            carrySinglePhoto(state, true);
            break;
        }
        case ProductKind::collage:
        case ProductKind::artPanel: {
            const DesignSlot slot = traitsOf(layout.kind).customLayoutSlot;
            CollageDesign design = collageDesign(state, slot);
            design.customLayoutID = layout.id;
            setCollageDesign(state, slot, std::move(design));
            break;
        }
        case ProductKind::cluster: {
            ClusterDesign cluster = state.cluster();
            cluster.customLayoutID = layout.id;
            state.setCluster(std::move(cluster));
            break;
        }
        case ProductKind::print:
        case ProductKind::canvas:
            break;
    }
    applyLayout(state, layout.id, layout.kind);
    clampSelectedCell(state);
}

}  // namespace corvane::buy
