#pragma once
// The state's current design read against the state's catalogue and photos, and written through the state:
// each function takes the state's design value and its sources (designSources) to the function of the same
// name over the value (buy/core/DesignFacts.h), or reads the frame, openings, size and content of the
// state's resolved design (`state.product()`), and the writers store the value it leaves with one
// designChanged. What reads the design alone takes `state.design()` to buy/core directly. The photos of what
// is on screen, which the album, the print box and digital files answer too, are read here. Main thread.

#include "buy/core/CurrentDesign.h"
#include "buy/core/DesignFacts.h"
#include "buy/core/KindTraits.h"
#include "buy/core/ProductDesign.h"
#include "buy/core/SlotDesign.h"
#include "model/CollageDesign.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/ImageItem.h"
#include "model/MountColour.h"

#include <QSizeF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace corvane {
class ImageCache;
}

namespace corvane::buy {

class BuyState;

/// What the pictures of the design are drawn from (buy/drawing/DesignPictures.h), taken at one moment: the
/// design value and the product resolved from it, the studio's black-and-white contrast and mount colours,
/// the catalogue's custom layouts, and the cache the photos and the frame's swatch load through (main
/// thread). Drawing from it reads nothing of the screen.
struct DesignPictureSource {
    BuyDesignSnapshot design;
    ProductDesign product;
    double bwContrast = 1;
    std::vector<MountColour> mountColours;
    std::vector<CustomLayout> layouts;
    ImageCache* images = nullptr;
};
/// The state's design now, with what its pictures read.
DesignPictureSource designPictureSource(const BuyState& state);
/// Another design value (a saved design's) with the state's catalogue and photos.
DesignPictureSource designPictureSource(const BuyState& state, const BuyDesignSnapshot& design);

// ---- writers of the current design ------------------------------------------------------------------
void setCurrentFlatDesign(BuyState& state, FlatDesign design);
void setCollageDesign(BuyState& state, DesignSlot slot, CollageDesign design);
void setCurrentPlacement(BuyState& state, int cell, const Placement& placement);
void setCurrentFrameID(BuyState& state, std::optional<QUuid> id);
void setCurrentMountColourID(BuyState& state, std::optional<QUuid> id);
void setCurrentMountInches(BuyState& state, double inches);
void setMountMode(BuyState& state, MountMode mode);
void setClusterLargestPhoto(BuyState& state, double inches);
/// `selectedCell` limited to 0 ... cellCount − 1 (0 when there are no openings).
void clampSelectedCell(BuyState& state);

// ---- the current design against the state's catalogue and photos ------------------------------------
int cellCount(const BuyState& state);
std::optional<FrameStyle> currentFrameStyle(const BuyState& state);
double currentFrameWidth(const BuyState& state);
std::optional<CustomLayout> activeCustomLayout(const BuyState& state, ProductKind kind);
std::vector<LayoutText> layoutTextBoxes(const BuyState& state);
DesignGeometry clusterOuterSize(const BuyState& state);
QSizeF outerSize(const BuyState& state);
bool isDesignFilled(const BuyState& state);
double clusterLargestPhoto(const BuyState& state);
std::optional<FrameStyle> defaultFrameStyle(const BuyState& state);
std::optional<MountColour> defaultMountColour(const BuyState& state);

// ---- photos -----------------------------------------------------------------------------------------
std::optional<ImageItem> imageItem(const BuyState& state, const std::optional<QUuid>& id);
/// The photos of what is on screen: the album cover, the compared photos (print box, digital), or the
/// current design's placed photos in placement order (twice when placed twice).
std::vector<QUuid> designImageIDs(const BuyState& state);
/// The decision of each of those photos that the store holds.
std::map<QUuid, Decision> designPhotoDecisions(const BuyState& state);
/// `isImageInCurrentDesign`: the photo is chosen (digital), the cover (album) or placed in the current design.
bool isImageInCurrentDesign(const BuyState& state, const QUuid& id);

}  // namespace corvane::buy
