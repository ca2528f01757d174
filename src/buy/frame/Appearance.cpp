/*
 * Gets the designs in BuyState ready to show by filling what is still unset and leaving choices
 * already made mostly alone. The default steps copy a design out of the state, change the copy and
 * hand it back through its setter. Small templates do the shared work, because the design and
 * catalogue types differ but carry fields of the same names. restoreBuyDesigns fixes the order:
 * defaults, category and layouts come first, and the design request comes last, because it looks
 * for an empty opening in the layout that is then current and its category replaces the one
 * settled before.
 */
#include "buy/frame/Appearance.h"

#include "buy/frame/BuyCategories.h"
#include "buy/frame/PaneWidths.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/ContentStore.h"

#include <algorithm>
#include <cmath>

namespace corvane::buy {

namespace {

// The two fields are filled independently, so a design with a frame but no mount colour keeps its
// frame. When the catalogue offers no default, the field stays unset and a later run can still
// fill it.
template <class Design>
void fillFrameAndMount(Design& design, const std::optional<QUuid>& frame, const std::optional<QUuid>& mount) {
    if (!design.frameID) design.frameID = frame;
    if (!design.mountColourID) design.mountColourID = mount;
}

// An id that matches no type is treated like no id at all. With types A, B (default) and C, the id
// of C gives C, and an unknown id gives B, or A if none were marked default. The pointer leads
// into `types`, so it must not outlive that vector; the callers here copy the type at once.
template <class Type>
const Type* findType(const std::vector<Type>& types, const std::optional<QUuid>& id) {
    if (id)
        for (const Type& type : types)
            if (type.id == *id) return &type;
    // If several types are marked default, the first in list order wins.
    for (const Type& type : types)
        if (type.isDefault) return &type;
    return types.empty() ? nullptr : &types.front();
}

// A type without sizes gives no id, so the design's size stays unset rather than naming a size
// that does not exist.
template <class Type>
std::optional<QUuid> firstSizeID(const Type& type) {
    return type.sizes.empty() ? std::nullopt : std::optional<QUuid>(type.sizes.front().id);
}

/// The layout a slot on a hidden built-in layout moves to: the first visible built-in one, else the first
/// custom layout of its kind; none to stay.
struct LayoutMove {
    // At most one of the two is set, and it tells the caller which field of the design to write.
    std::optional<QString> layoutID;
    std::optional<QUuid> customLayoutID;
};

// Hidden layouts are stored as kind word, colon and layout id, so id "x" is hidden for collages by
// "collage:x" and for wall art by "artPanel:x". The prefix matters because both kinds choose from
// the same collageLayouts() list: hiding a layout for one leaves it available to the other.
LayoutMove layoutMove(const QString& kindWord, const QString& layoutID, std::span<const GridLayout> builtIn,
                      const std::vector<QString>& hidden, const std::vector<CustomLayout>& custom) {
    const auto isHidden = [&](const QString& id) {
        return std::find(hidden.begin(), hidden.end(), kindWord + QLatin1Char(':') + id) != hidden.end();
    };
    if (!isHidden(layoutID)) return {};
    for (const GridLayout& grid : builtIn)
        if (!isHidden(grid.id)) return {grid.id, std::nullopt};
    // Reached when the whole built-in list is hidden. Without a custom layout either, the design
    // stays where it is, so that it still has a layout to be drawn with.
    if (!custom.empty()) return {std::nullopt, custom.front().id};
    return {};
}

template <class Design>
void moveOffHiddenLayout(Design& design, const QString& kindWord, std::span<const GridLayout> builtIn,
                         const store::ContentStore& store, ProductKind kind) {
    // A design on a custom layout is left alone, even if the built-in id it still carries is
    // hidden. This also makes repeated runs harmless: after a move to a custom layout, `layoutID`
    // keeps its old hidden value and the next run stops here.
    if (design.customLayoutID) return;
    const LayoutMove move = layoutMove(kindWord, design.layoutID, builtIn, store.settings().hiddenDefaultLayouts,
                                       store.customLayouts(kind));
    if (move.layoutID) design.layoutID = *move.layoutID;
    if (move.customLayoutID) design.customLayoutID = move.customLayoutID;
}

/// The first opening of the current design without a photo.
std::optional<int> firstEmptyCellIndex(const BuyState& state) {
    // Counts the openings of whatever design is current, so the category and framed kind must be
    // set before this is called.
    for (int cell = 0; cell < cellCount(state); ++cell)
        if (!currentPlacement(state, cell).imageID) return cell;
    return std::nullopt;
}

/// Puts `photo` into opening `cell` of the current design, framed afresh.
void setPhoto(BuyState& state, const QUuid& photo, int cell) {
    Placement placement;
    placement.imageID = photo;
    setCurrentPlacement(state, cell, placement);
}

}  // namespace

AlbumType resolvedAlbumType(const std::vector<AlbumType>& types, const std::optional<QUuid>& typeID) {
    const AlbumType* type = findType(types, typeID);
    return type ? *type : AlbumType{};
}

PrintBoxType resolvedPrintBoxType(const std::vector<PrintBoxType>& types, const std::optional<QUuid>& typeID) {
    const PrintBoxType* type = findType(types, typeID);
    return type ? *type : PrintBoxType{};
}

void applyFramedDefaults(BuyState& state) {
    const std::optional<FrameStyle> frameStyle = defaultFrameStyle(state);
    const std::optional<MountColour> mountColour = defaultMountColour(state);
    const std::optional<QUuid> frame = frameStyle ? std::optional<QUuid>(frameStyle->id) : std::nullopt;
    const std::optional<QUuid> mount = mountColour ? std::optional<QUuid>(mountColour->id) : std::nullopt;
    FramedDesign single = state.single();
    CollageDesign singleCustom = state.singleCustom();
    CollageDesign collage = state.collage();
    ClusterDesign cluster = state.cluster();
    fillFrameAndMount(single, frame, mount);
    fillFrameAndMount(singleCustom, frame, mount);
    fillFrameAndMount(collage, frame, mount);
    fillFrameAndMount(cluster, frame, mount);
    if (!state.appliedMountDefaults()) {
        // Once per screen: the width and double-mount choice the photographer makes later must survive a
        // second appearance.
        const AppSettings& settings = state.store().settings();
        // The finite test is needed beside the comparison, because infinity would pass `>= 0`. So
        // 2.5 stays 2.5, while -0.5, infinity and a non-number give 0.
        const double inches = std::isfinite(settings.defaultMountInches) && settings.defaultMountInches >= 0
                                  ? settings.defaultMountInches
                                  : 0;
        single.doubleMount = collage.doubleMount = cluster.doubleMount = settings.defaultDoubleMount;
        single.mountInches = singleCustom.mountInches = collage.mountInches = inches;
    }
    state.setSingle(std::move(single));
    state.setSingleCustom(std::move(singleCustom));
    state.setCollage(std::move(collage));
    state.setCluster(std::move(cluster));
    // Frames and mount colours are filled on each run, but the block above runs only while this
    // flag is off. A later change of the catalogue's default mount width therefore does not
    // overwrite the designs on this screen.
    state.setAppliedMountDefaults(true);
}

void applyAlbumDefaults(BuyState& state) {
    const std::vector<AlbumType>& types = state.store().settings().albumTypes;
    AlbumDesign album = state.album();
    // Each step reads the type afresh: the first may have just chosen it.
    if (!album.typeID) album.typeID = resolvedAlbumType(types, album.typeID).id;
    AlbumType type = resolvedAlbumType(types, album.typeID);
    if (!album.sizeID) album.sizeID = firstSizeID(type);
    if (!album.coverColourID)
        album.coverColourID = AlbumType::resolveColourID(type.defaultCoverColourID, type.coverColours);
    if (!album.spineColourID)
        album.spineColourID = AlbumType::resolveColourID(type.defaultSpineColourID, type.spineColours);
    if (!album.ribbonColourID)
        album.ribbonColourID = AlbumType::resolveColourID(type.defaultRibbonColourID, type.ribbonColours);
    if (!album.boxColourID) album.boxColourID = AlbumType::resolveColourID(type.defaultBoxColourID, type.boxColours);
    // Works in one direction: a type that allows a photo cover does not switch it on, it leaves
    // the choice as it was.
    if (!type.allowPhotoCover) album.usePhotoCover = false;
    state.setAlbum(std::move(album));
}

void applyPrintBoxDefaults(BuyState& state) {
    const std::vector<PrintBoxType>& types = state.store().settings().printBoxTypes;
    PrintBoxDesign box = state.printBox();
    if (!box.typeID) box.typeID = resolvedPrintBoxType(types, box.typeID).id;
    const PrintBoxType type = resolvedPrintBoxType(types, box.typeID);
    if (!box.sizeID) box.sizeID = firstSizeID(type);
    // With a single colour there is nothing to choose, so an id left from another type is replaced
    // as well. With two or more colours an existing choice stands.
    if (!box.colourID || type.colours.size() == 1) box.colourID = type.resolvedDefaultColourID();
    state.setPrintBox(std::move(box));
}

void ensureEnabledCategory(BuyState& state) {
    const std::vector<ProductCategory> offered = enabledCategories(state.store().settings());
    if (std::find(offered.begin(), offered.end(), state.category()) == offered.end())
        state.setCategory(offered.front());
}

void applyLayoutDefaults(BuyState& state) {
    const store::ContentStore& store = state.store();
    CollageDesign artPanel = state.artPanel();
    moveOffHiddenLayout(artPanel, QStringLiteral("artPanel"), GridLayout::collageLayouts(), store,
                        ProductKind::artPanel);
    state.setArtPanel(std::move(artPanel));
    CollageDesign collage = state.collage();
    moveOffHiddenLayout(collage, QStringLiteral("collage"), GridLayout::collageLayouts(), store, ProductKind::collage);
    state.setCollage(std::move(collage));
    ClusterDesign cluster = state.cluster();
    moveOffHiddenLayout(cluster, QStringLiteral("cluster"), GridLayout::clusterLayouts(), store, ProductKind::cluster);
    state.setCluster(std::move(cluster));
    // Comes after the slots are stored, because a replacement layout may have fewer openings than
    // the one the selection was made in.
    clampSelectedCell(state);
}

void consumeDesignRequest(BuyState& state) {
    store::ContentStore& store = state.store();
    const std::optional<store::ContentStore::DesignRequest> request = store.designRequest();
    if (!request) return;
    // The request was copied above, so it can be cleared before the state changes. It is thus
    // applied once, and a second appearance does not place the photo again.
    store.setDesignRequest(std::nullopt);
    state.photoCompare().clear();
    state.setShowCompare(false);
    state.setSelectedRoom(std::nullopt);
    state.setCategory(request->category);
    if (request->framedKind) state.setFramedKind(*request->framedKind);
    // In a collage of three with openings 0 and 1 filled, the photo goes to 2. If all three are
    // filled and 1 is selected, it replaces the photo in 1.
    int cell =
        firstEmptyCellIndex(state).value_or(currentKind(state) == ProductKind::single ? 0 : state.selectedCell());
    // The selected opening may stem from a larger design: 5 becomes 2 in a design of three. The
    // inner max keeps the upper bound at 0 for a design without openings, since std::clamp needs
    // bounds in order.
    cell = std::clamp(cell, 0, std::max(0, cellCount(state) - 1));
    setPhoto(state, request->imageID, cell);
    state.setSelectedCell(cell);
    state.setSelectedPhotoID(request->imageID);
}

void restoreBuyDesigns(BuyState& state) {
    applyFramedDefaults(state);
    applyAlbumDefaults(state);
    applyPrintBoxDefaults(state);
    ensureEnabledCategory(state);
    state.setPhotosWidth(shownPhotosWidth(state.savedPhotosWidth()));
    state.setComparePaneWidth(shownDesignsWidth(state.savedComparePaneWidth()));
    applyLayoutDefaults(state);
    consumeDesignRequest(state);
}

}  // namespace corvane::buy
