#include "buy/screen/ProductEntries.h"

#include "buy/display/CustomerDisplay.h"
#include "buy/screen/BuyPanes.h"
#include "buy/screen/StripActions.h"
#include "buy/drawing/CellPlacement.h"
#include "buy/drawing/DesignModel3D.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/album/AlbumBindings.h"
#include "buy/core/AlbumChoices.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "buy/screen/DesignerPanes.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "render/display/PresentationViews.h"
#include "store/StudioCatalogue.h"

#include <array>
#include <cstddef>

namespace corvane::buy {

namespace {

// ---- a design of openings: framed, print, canvas, wall art (and the print box's strip) ----------------

/// The photo of the selected opening, else the photo of the last design request.
std::optional<QUuid> cellPhoto(const BuyState& state) {
    if (const std::optional<QUuid> placed = currentPlacement(state.design(), state.selectedCell()).imageID)
        return placed;
    return state.session().selectedPhotoID();
}

/// Clicking the photo already shown large only resets its zoom, pan and highlight.
void viewPhotoLarge(BuyState& state, const QUuid& id) {
    state.photoCompare().resetZoomAndPan();
    viewAlone(state.photoCompare(), id);
}

std::function<void()> cellBlackAndWhite(BuyState& state) {
    if (!selectedCellHasPhoto(state)) return {};
    return [&state] { toggleCellBlackAndWhite(state, state.selectedCell()); };
}

constexpr StripRules kDesignStrip{
    "Click to view large · drag onto a cell to place · Ctrl+click/shift-click to compare · right-click for "
    "bucket/tags",
    &cellPhoto, &viewPhotoLarge, &cellBlackAndWhite};

// ---- the album: the strip picks its cover --------------------------------------------------------------

bool albumIn3D(const BuyState& state) { return state.album3D(); }

std::unique_ptr<QWidget> albumView(BuyState& state) { return makeAlbumDisplayView(state); }

std::optional<QUuid> albumCover(const BuyState& state) { return state.album().coverImageID; }

void setAlbumCover(BuyState& state, const QUuid& id) {
    AlbumDesign album = state.album();
    album.coverImageID = id;
    state.setAlbum(std::move(album));
}

/// Only a photo cover the album's type allows has a black and white to switch.
std::function<void()> coverBlackAndWhite(BuyState& state) {
    const AlbumDesign& album = state.album();
    if (!shownCoverPhoto(currentAlbumType(state.catalogue().settings(), album), album)) return {};
    return [&state] { toggleCoverBlackAndWhite(state); };
}

constexpr StripRules kAlbumStrip{"Click to set the album cover · Ctrl+click/shift-click to compare", &albumCover,
                                 &setAlbumCover, &coverBlackAndWhite};

// ---- the print box ---------------------------------------------------------------------------------------

std::unique_ptr<QWidget> printBoxView(BuyState& state) { return makePrintBoxDisplayView(state); }

// ---- digital files: the strip picks the selection --------------------------------------------------------

std::unique_ptr<QWidget> digitalView(BuyState& state) {
    return std::make_unique<display::DigitalPresentationView>(
        digitalDisplayItems(state.photos(), state.catalogue().settings(), state.digitalSelection()));
}

std::optional<QUuid> firstSelected(const BuyState& state) {
    if (state.digitalSelection().isEmpty()) return std::nullopt;
    return *state.digitalSelection().begin();
}

void toggleSelected(BuyState& state, const QUuid& id) {
    IdSet selection = state.digitalSelection();
    if (!selection.remove(id)) selection.insert(id);
    state.setDigitalSelection(std::move(selection));
}

std::function<void()> nothingToSwitch(BuyState&) { return {}; }

bool never(const BuyState&) { return false; }

constexpr StripRules kDigitalStrip{"Click to add/remove from the digital selection · Ctrl+click/shift-click to compare",
                                   &firstSelected, &toggleSelected, &nothingToSwitch};

// ---- the table ---------------------------------------------------------------------------------------------

constexpr std::array<ProductEntry, 7> kEntries{{
    // category, pane, designer, in3D, displayView, strip
    {ProductCategory::framed, ProductPane::framed, &makeFramedDesignerPane, &shows3DModel, nullptr, kDesignStrip},
    {ProductCategory::print, ProductPane::framed, &makeFramedDesignerPane, &shows3DModel, nullptr, kDesignStrip},
    {ProductCategory::canvas, ProductPane::framed, &makeFramedDesignerPane, &shows3DModel, nullptr, kDesignStrip},
    {ProductCategory::artPanel, ProductPane::framed, &makeFramedDesignerPane, &shows3DModel, nullptr, kDesignStrip},
    {ProductCategory::album, ProductPane::album, &makeAlbumDesignerPane, &albumIn3D, &albumView, kAlbumStrip},
    {ProductCategory::printBox, ProductPane::printBox, &makePrintBoxDesignerPane, &never, &printBoxView, kDesignStrip},
    {ProductCategory::digital, ProductPane::digital, &makeDigitalDesignerPane, &never, &digitalView, kDigitalStrip},
}};

// Every category has its entry, at its own index and with every rule set, and categories that share a pane
// share its designer.
static_assert([] {
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const ProductEntry& entry = kEntries[i];
        if (std::size_t(entry.category) != i || !entry.designer || !entry.in3D || !entry.strip.toolTip ||
            !entry.strip.currentPhoto || !entry.strip.click || !entry.strip.blackAndWhite)
            return false;
        for (const ProductEntry& other : kEntries)
            if (other.pane == entry.pane && other.designer != entry.designer) return false;
    }
    return kEntries.size() == json::EnumTexts<ProductCategory>::cases.size();
}());

}  // namespace

const ProductEntry& entryOf(ProductCategory category) { return kEntries[std::size_t(category)]; }

std::span<const ProductEntry> productEntries() { return kEntries; }

DisplayPictures designerPictures(BuyState& state) {
    DisplayPictures pictures;
    // The last picture drawn, kept while the design value is unchanged.
    pictures.design = [&state, last = std::make_shared<std::optional<PresentationRender>>()] {
        return presentationImage(designPictureSource(state), *last);
    };
    for (const ProductEntry& entry : kEntries) {
        CategoryDisplay& shown = pictures.categories[entry.category];
        shown.in3D = entry.in3D;
        if (entry.displayView) shown.view = [&state, view = entry.displayView] { return view(state); };
    }
    return pictures;
}

}  // namespace corvane::buy
