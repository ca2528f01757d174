/*
 * Builds the layout that the designer sheet opens on and carries out what the menu and the sheet
 * then ask for. The layout comes from the catalogue when the design uses a stored one, else it is
 * built here, and setEditingLayout hands it to the sheet; nullopt closes the sheet. New and Edit
 * leave the catalogue and the design alone until saveEditedLayout, while Duplicate stores and
 * applies its copy at once. A layout must be in the catalogue before useCustomLayout is called,
 * because its defaults are looked up there by id.
 */
#include "buy/state/CustomLayoutLauncher.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "buy/state/LayoutApplication.h"
#include "designer/model/LayoutEdits.h"
#include "model/GridLayout.h"
#include "platform/Text.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

namespace {

store::StudioCatalogue& catalogueOf(const BuyState& state) { return state.catalogue(); }

/// The fields every new layout shares.
CustomLayout blankLayout(ProductKind kind) {
    // Aspect and cells are left for the caller to set.
    CustomLayout l;
    l.id = QUuid::createUuid();
    l.name.clear();
    l.kind = kind;
    l.lockSize = false;
    l.lockedWidthInches = 30;
    l.lockedHeightInches = 20;
    l.transparentBackground = false;
    l.price = 0;
    l.priceBands.clear();
    l.bandRule = BandRule::longestEdge;
    l.defaultFrameID.reset();
    l.defaultMountInches = 1.5;
    return l;
}

// Position and size are fractions of the whole layout, while aspectW and aspectH are the opening's
// proportions. With no mount of its own, the cell adds no entry to a cluster's cellMounts in
// applyLayout.
LayoutCell boxAt(double x, double y, double w, double h, double aspectW, double aspectH) {
    LayoutCell c;
    c.id = QUuid::createUuid();
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.shape = CellShape::rectangle;
    c.aspectW = aspectW;
    c.aspectH = aspectH;
    c.mountInches.reset();
    return c;
}

/// Whole-number proportions of an opening aspect: 1:1, 4:5, 5:4, 2:3, 3:2.
std::pair<double, double> aspectPair(FrameAspect aspect) {
    switch (aspect) {
        case FrameAspect::square:
            return {1, 1};
        case FrameAspect::portrait45:
            return {4, 5};
        case FrameAspect::landscape54:
            return {5, 4};
        case FrameAspect::portrait23:
            return {2, 3};
        case FrameAspect::landscape32:
            return {3, 2};
    }
    // Reached only with a value outside the listed cases, which then counts as square.
    return {1, 1};
}

/// The kind whose stored layout Edit looks for: print and canvas use the collage's.
ProductKind editingKind(ProductKind kind) {
    return traitsOf(kind).layoutKind;
}

}  // namespace

QString layoutKindWord(ProductKind kind) { return QString::fromUtf8(traitsOf(kind).layoutWord); }

QString CustomLayoutMenu::deleteTitle() const {
    return QStringLiteral("Delete “") + platform::isolated(deletable ? deletable->name : QString()) +
           QStringLiteral("”");
}

CustomLayoutMenu customLayoutMenu(const BuyState& state) {
    const ProductKind kind = currentKind(state.design());
    CustomLayoutMenu menu;
    menu.newTitle = QStringLiteral("New custom ") + layoutKindWord(kind).toLower() + QStringLiteral("…");
    menu.canEdit = menu.canDuplicate = currentDesignUsesCustomLayout(state.design());
    menu.deletable = activeCustomLayout(state, kind);
    return menu;
}

CustomLayout twoBoxLayout(ProductKind kind) {
    CustomLayout l = blankLayout(kind);
    l.aspectW = kind == ProductKind::collage ? 1 : 3;
    l.aspectH = kind == ProductKind::collage ? 1 : 2;
    // The boxes span 0.08 to 0.48 and 0.52 to 0.92 on both axes, which leaves a margin of 0.08 and
    // a step of 0.04 between them.
    l.cells = {boxAt(0.08, 0.08, 0.4, 0.4, 1, 1), boxAt(0.52, 0.52, 0.4, 0.4, 1, 1)};
    return l;
}

CustomLayout makeSingleFrameLayout(const BuyState& state, const QString& name) {
    const FramedDesign& single = state.design().single;
    const QSizeF photo = aspectSize(single.aspect, single.imageInches);
    CustomLayout l = blankLayout(ProductKind::single);
    l.name = name;
    l.aspectW = photo.width();
    // The added 18% of height is the wording band. A 5 by 4 photo gives a layout of 5 by 4.72,
    // where the opening below measures 4.4 by about 3.49, close to the photo's own 5:4; changing
    // one of these factors alone would distort it.
    l.aspectH = photo.height() + 0.18 * photo.height();
    l.cells = {boxAt(0.06, 0.04, 0.88, 0.74, photo.width(), photo.height())};
    // The opening ends at 0.78 of the height, so the wording starts just below it.
    const LayoutText text = designer::newTextBox(0.1, 0.82, 0.8, 0.13);
    l.texts = {text};
    l.defaultMountInches = single.mountInches;
    return l;
}

QString layoutNameForEditing(const BuyState& state, ProductKind kind) {
    if (const auto layout = activeCustomLayout(state, kind)) return layout->name;
    // The built-in grid the kind's own design shows (a plain single, a print and a canvas show none).
    return visitSlot(state.design(), traitsOf(kind).slot, [](const auto& design) -> QString {
        using Design = std::decay_t<decltype(design)>;
        // The lambda is compiled for each design type, so only the matching branch may touch
        // layoutID. Wall art is held as a CollageDesign too, so the collage grids name it.
        if constexpr (std::is_same_v<Design, CollageDesign>)
            return GridLayout::lookup(design.layoutID, GridLayout::collageLayouts()).name;
        else if constexpr (std::is_same_v<Design, ClusterDesign>)
            return GridLayout::lookup(design.layoutID, GridLayout::clusterLayouts()).name;
        else
            return {};
    });
}

CustomLayout layoutForEditing(const BuyState& state) {
    const ProductKind kind = currentKind(state.design());
    // A stored layout keeps its id, so Save stores it under that same id; the paths below make new
    // ids.
    if (const auto stored = activeCustomLayout(state, editingKind(kind))) return *stored;
    if (kind == ProductKind::single) return makeSingleFrameLayout(state, QString());
    DesignGeometry geometry;
    FrameAspect aspect = FrameAspect::square;
    const std::vector<CustomLayout>& stored = catalogueOf(state).customLayouts();
    if (kind == ProductKind::cluster) {
        geometry = clusterOuterSize(state);
        aspect = state.design().cluster.eachAspect;
    } else {
        // Print and canvas also come here and are rebuilt from the collage.
        const CollageDesign& design = kind == ProductKind::artPanel ? state.design().artPanel : state.design().collage;
        geometry = design.outerSize(stored);
        aspect = design.cellAspect;
    }
    CustomLayout l = blankLayout(kind);
    // One pair serves all openings: with portrait45 each cell gets 4:5.
    const auto [aw, ah] = aspectPair(aspect);
    for (const QRectF& r : geometry.openings) l.cells.push_back(boxAt(r.x(), r.y(), r.width(), r.height(), aw, ah));
    l.aspectW = geometry.width;
    l.aspectH = geometry.height;
    l.name = layoutNameForEditing(state, kind);
    return l;
}

void newCustomLayout(BuyState& state, ProductKind kind) {
    state.setEditingLayout(kind == ProductKind::single ? makeSingleFrameLayout(state, QString()) : twoBoxLayout(kind));
}

void editCurrentLayout(BuyState& state) { state.setEditingLayout(layoutForEditing(state)); }

void duplicateCurrentLayout(BuyState& state) {
    CustomLayout copy = layoutForEditing(state);
    // Set before the save, so that the copy does not share its source's id.
    copy.id = QUuid::createUuid();
    // "Hall" becomes "Hall copy", and a layout without a name becomes "Layout copy".
    copy.name = (copy.name.isEmpty() ? QStringLiteral("Layout") : copy.name) + QStringLiteral(" copy");
    for (LayoutCell& cell : copy.cells) cell.id = QUuid::createUuid();
    catalogueOf(state).saveCustomLayout(copy);
    useCustomLayout(state, copy);
    state.setEditingLayout(copy);
}

void deleteCustomLayout(BuyState& state, ProductKind kind, const QUuid& layoutID) {
    catalogueOf(state).deleteCustomLayout(layoutID);
    // A single's photo goes back to the plain frame before its custom design lets go of the layout.
    if (kind == ProductKind::single) carrySinglePhoto(state, false);
    state.editDesign([&](BuyDesignSnapshot& design) {
        editSlot(design, traitsOf(kind).customLayoutSlot, [](auto& d) {
            // The check is made at compile time, so the statement is left out for design types
            // with one opening.
            if constexpr (!oneOpening<std::decay_t<decltype(d)>>) d.customLayoutID.reset();
        });
    });
    // The design may now have fewer openings than the deleted layout had, which would leave the
    // selection past the end.
    clampSelectedCell(state);
}

void saveEditedLayout(BuyState& state, const CustomLayout& layout) {
    catalogueOf(state).saveCustomLayout(layout);
    useCustomLayout(state, layout);
    state.setEditingLayout(std::nullopt);
}

// A copy made by Duplicate stays stored and in use, since that happened before the sheet opened.
void cancelLayoutEditing(BuyState& state) { state.setEditingLayout(std::nullopt); }

}  // namespace corvane::buy
