/*
 * Completes the Buy screen's design slots from the catalogue and keeps them in step with it while
 * the screen is shown. restoreBuyDesigns runs the steps in a row; AppearanceFollower remembers the
 * catalogue values that matter and runs a step again when one of them differs. The steps that
 * change a design copy it out of BuyState, fill gaps or replace what the settings rule out, and
 * write the copy back. When the saved designs are replaced, the state is cleared and goes through
 * the same steps.
 */
#include "buy/screen/Appearance.h"

#include "buy/screen/BuyCategories.h"
#include "buy/screen/PaneWidths.h"
#include "buy/state/BuyState.h"
#include "buy/preview/PreviewDrops.h"
#include "buy/core/AlbumChoices.h"
#include "buy/core/PrintBoxChoices.h"
#include "buy/state/DesignPhotos.h"
#include "buy/state/DesignSlots.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/section/DesignRequest.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace corvane::buy {

namespace {

template <class Design>
void fillFrameAndMount(Design& design, const std::optional<QUuid>& frame, const std::optional<QUuid>& mount) {
    if (!design.frameID) design.frameID = frame;
    if (!design.mountColourID) design.mountColourID = mount;
}

template <class Type>
std::optional<QUuid> firstSizeID(const Type& type) {
    return type.sizes.empty() ? std::nullopt : std::optional<QUuid>(type.sizes.front().id);
}

/// The layout a slot on a hidden built-in layout moves to: the first visible built-in one, else the first
/// custom layout of its kind; none to stay.
struct LayoutMove {
    std::optional<QString> layoutID;
    std::optional<QUuid> customLayoutID;
};

LayoutMove layoutMove(const QString& kindWord, const QString& layoutID, std::span<const GridLayout> builtIn,
                      const std::vector<QString>& hidden, const std::vector<CustomLayout>& custom) {
    const auto isHidden = [&](const QString& id) {
        // Hidden entries carry the kind in front of the layout, as in "collage:a". Wall art and
        // collages share one built-in list, so the prefix lets a layout be hidden for one and stay
        // visible for the other.
        return std::find(hidden.begin(), hidden.end(), kindWord + QLatin1Char(':') + id) != hidden.end();
    };
    if (!isHidden(layoutID)) return {};
    // With built-in layouts a, b and c, and "collage:a" and "collage:b" hidden, a collage on a
    // moves to c. Only when all three are hidden does the first custom layout come in, and without
    // one the slot stays on its hidden layout.
    for (const GridLayout& grid : builtIn)
        if (!isHidden(grid.id)) return {grid.id, std::nullopt};
    if (!custom.empty()) return {std::nullopt, custom.front().id};
    return {};
}

template <class Design>
void moveOffHiddenLayout(Design& design, const QString& kindWord, std::span<const GridLayout> builtIn,
                         const store::StudioCatalogue& catalogue, ProductKind kind) {
    // A slot on a custom layout is not checked against the hidden built-in ones. This also keeps a
    // slot that was moved to a custom layout from being moved again on the next run.
    if (design.customLayoutID) return;
    const LayoutMove move = layoutMove(kindWord, design.layoutID, builtIn, catalogue.settings().hiddenDefaultLayouts,
                                       catalogue.customLayouts(kind));
    if (move.layoutID) design.layoutID = *move.layoutID;
    if (move.customLayoutID) design.customLayoutID = move.customLayoutID;
}

}  // namespace

void applyFramedDefaults(BuyState& state) {
    const std::optional<FrameStyle> frameStyle = defaultFrameStyle(state);
    const std::optional<MountColour> mountColour = defaultMountColour(state);
    const std::optional<QUuid> frame = frameStyle ? std::optional<QUuid>(frameStyle->id) : std::nullopt;
    const std::optional<QUuid> mount = mountColour ? std::optional<QUuid>(mountColour->id) : std::nullopt;
    FramedDesign single = state.design().single;
    CollageDesign singleCustom = state.design().singleCustom;
    CollageDesign collage = state.design().collage;
    ClusterDesign cluster = state.design().cluster;
    fillFrameAndMount(single, frame, mount);
    fillFrameAndMount(singleCustom, frame, mount);
    fillFrameAndMount(collage, frame, mount);
    fillFrameAndMount(cluster, frame, mount);
    if (!state.appliedMountDefaults()) {
        // Once per screen: the width and double-mount choice the photographer makes later must survive a
        // second appearance.
        const AppSettings& settings = state.catalogue().settings();
        // A width of 1.5 passes unchanged, while -2, infinity and not-a-number become 0.
        const double inches = std::isfinite(settings.defaultMountInches) && settings.defaultMountInches >= 0
                                  ? settings.defaultMountInches
                                  : 0;
        // These assignments replace what the slots hold instead of filling gaps, which is why the
        // flag has to guard them.
        single.doubleMount = collage.doubleMount = cluster.doubleMount = settings.defaultDoubleMount;
        single.mountInches = singleCustom.mountInches = collage.mountInches = inches;
    }
    // The lambda moves the local copies out, so it must run only once and before this function
    // returns.
    state.editDesign([&](BuyDesignSnapshot& edited) {
        edited.single = std::move(single);
        edited.singleCustom = std::move(singleCustom);
        edited.collage = std::move(collage);
        edited.cluster = std::move(cluster);
    });
    state.setAppliedMountDefaults(true);
}

void applyAlbumDefaults(BuyState& state) {
    const AppSettings& settings = state.catalogue().settings();
    AlbumDesign album = state.album();
    // The type is read afresh after the first step: it may have just chosen it.
    if (!album.typeID) album.typeID = currentAlbumType(settings, album).id;
    const AlbumType type = currentAlbumType(settings, album);
    if (!album.sizeID) album.sizeID = firstSizeID(type);
    if (!album.coverColourID)
        album.coverColourID = AlbumType::resolveColourID(type.defaultCoverColourID, type.coverColours);
    if (!album.spineColourID)
        album.spineColourID = AlbumType::resolveColourID(type.defaultSpineColourID, type.spineColours);
    if (!album.ribbonColourID)
        album.ribbonColourID = AlbumType::resolveColourID(type.defaultRibbonColourID, type.ribbonColours);
    if (!album.boxColourID) album.boxColourID = AlbumType::resolveColourID(type.defaultBoxColourID, type.boxColours);
    // A rule, not a gap to fill: it overrides a cover choice already made, for example one kept
    // from a type that allowed it.
    if (!type.allowPhotoCover) album.usePhotoCover = false;
    state.setAlbum(std::move(album));
}

void applyPrintBoxDefaults(BuyState& state) {
    const AppSettings& settings = state.catalogue().settings();
    PrintBoxDesign box = state.printBox();
    if (!box.typeID) box.typeID = currentPrintBoxType(settings, box).id;
    const PrintBoxType type = currentPrintBoxType(settings, box);
    if (!box.sizeID) box.sizeID = firstSizeID(type);
    // A box holding blue whose type offers just red gets the type's default; with red and green on
    // offer, blue would stay.
    if (!box.colourID || type.colours.size() == 1) box.colourID = type.resolvedDefaultColourID();
    state.setPrintBox(std::move(box));
}

void ensureEnabledCategory(BuyState& state) {
    const std::vector<ProductCategory> offered = enabledCategories(state.catalogue().settings());
    // front() needs a non-empty list; enabledCategories falls back to the full order when the
    // settings enable none.
    if (std::find(offered.begin(), offered.end(), state.design().category) == offered.end())
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.category = offered.front(); });
}

void applyLayoutDefaults(BuyState& state) {
    const store::StudioCatalogue& catalogue = state.catalogue();
    CollageDesign artPanel = state.design().artPanel;
    // The word and the ProductKind must name the same product: the first picks the hidden entries,
    // the second the custom layouts to fall back on.
    moveOffHiddenLayout(artPanel, QStringLiteral("artPanel"), GridLayout::collageLayouts(), catalogue,
                        ProductKind::artPanel);
    CollageDesign collage = state.design().collage;
    moveOffHiddenLayout(collage, QStringLiteral("collage"), GridLayout::collageLayouts(), catalogue,
                        ProductKind::collage);
    ClusterDesign cluster = state.design().cluster;
    moveOffHiddenLayout(cluster, QStringLiteral("cluster"), GridLayout::clusterLayouts(), catalogue,
                        ProductKind::cluster);
    state.editDesign([&](BuyDesignSnapshot& edited) {
        edited.artPanel = std::move(artPanel);
        edited.collage = std::move(collage);
        edited.cluster = std::move(cluster);
    });
    // This comes after the edit because the new layout may have fewer cells: the sixth cell of a
    // six-cell layout does not exist in one of four.
    clampSelectedCell(state);
}

void consumeDesignRequest(BuyState& state, ui::DesignRequestInbox& inbox) {
    applyDesignRequest(state, inbox, [&state](const QUuid& photo, int cell) { setPhoto(state, photo, cell); });
}

void restoreBuyDesigns(BuyState& state) {
    applyFramedDefaults(state);
    applyAlbumDefaults(state);
    applyPrintBoxDefaults(state);
    ensureEnabledCategory(state);
    state.setPhotosWidth(shownPhotosWidth(state.savedPhotosWidth()));
    state.setComparePaneWidth(shownDesignsWidth(state.savedComparePaneWidth()));
    applyLayoutDefaults(state);
}

AppearanceFollower::AppearanceFollower(BuyState& state, ui::DesignRequestInbox& designRequests, QObject* parent)
    : QObject(parent), m_state(state) {
    store::StudioCatalogue& catalogue = state.catalogue();
    m_frameCount = catalogue.frames().size();
    m_defaultFrameID = catalogue.settings().defaultFrameID;
    m_enabledCategories = catalogue.settings().enabledProductCategories;
    m_hiddenLayouts = catalogue.settings().hiddenDefaultLayouts;
    connect(&catalogue, &store::StudioCatalogue::framesChanged, this, [this] {
        const std::size_t count = m_state.catalogue().frames().size();
        // std::exchange stores the new count and returns the old one. Going from 0 to 1 frames
        // runs the defaults; editing a frame, which leaves the count alone, does not.
        if (std::exchange(m_frameCount, count) != count) applyFramedDefaults(m_state);
    });
    // The framed defaults, the enabled categories and the hidden layouts are pricing settings.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &AppearanceFollower::settingsChanged);
    connect(&designRequests, &ui::DesignRequestInbox::posted, this,
            [this, &designRequests] { consumeDesignRequest(m_state, designRequests); });
    // The designs belong to their Folio: another one opened or made starts the screen's designs afresh.
    connect(&state.orders(), &store::OrderBook::savedDesignsReplaced, this, [this] {
        // Clearing comes first because the steps keep choices already made; those of the former
        // Folio would otherwise stay.
        m_state.forgetFolio();
        restoreBuyDesigns(m_state);
    });
}

void AppearanceFollower::settingsChanged() {
    const AppSettings& settings = m_state.catalogue().settings();
    // The signal does not say which setting changed, so each value is compared with the remembered
    // one, which is replaced before the step runs. A new default frame reaches only slots without
    // a frame.
    if (std::exchange(m_defaultFrameID, settings.defaultFrameID) != settings.defaultFrameID)
        applyFramedDefaults(m_state);
    if (std::exchange(m_enabledCategories, settings.enabledProductCategories) != settings.enabledProductCategories)
        ensureEnabledCategory(m_state);
    // Unhiding a layout also runs this step, but does not bring back a slot that moved away: its
    // present layout is left alone while visible.
    if (std::exchange(m_hiddenLayouts, settings.hiddenDefaultLayouts) != settings.hiddenDefaultLayouts)
        applyLayoutDefaults(m_state);
}

}  // namespace corvane::buy
