#pragma once
// The current design of the Buy screen and what is derived from it: which slot is current, its frame and
// mount, its custom layout and wording, its openings with their placements and photos, its size as hung,
// whether it has content, and the photos it uses, read from the state's design value (which slot a category
// and kind mean is buy/core/CurrentDesign.h's) with the catalogue, photos and pictures of its store; every
// designer reads the current design through these. Free functions over the state and its store; they
// change nothing except the writers marked so. Main thread.

#include "buy/state/BuyTypes.h"
#include "buy/core/CurrentDesign.h"
#include "buy/core/KindTraits.h"
#include "buy/core/SlotDesign.h"
#include "model/CollageDesign.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/FramedDesign.h"
#include "model/ImageItem.h"
#include "model/MountColour.h"
#include "model/ProductCategory.h"
#include "render/MountPaint.h"
#include "render/RenderedItems.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane::buy {

class BuyState;

// ---- which design is current ------------------------------------------------------------------------
/// framed: the framed kind; print, canvas, artPanel: the same kind; album, printBox, digital: print.
ProductKind currentKind(const BuyState& state);
/// The slot of the current kind: singleCustom for single while it names a custom layout, else single;
/// collage, cluster, artPanel; the current flat design for print and canvas.
DesignSlot currentSlot(const BuyState& state);
/// The collage-type slot for the current kind: singleCustom for single, artPanel for artPanel, collage
/// otherwise.
DesignSlot layoutSlot(const BuyState& state);
/// The kind whose custom layout the layout slot shows: the current kind, collage for print and canvas.
ProductKind layoutSlotKind(const BuyState& state);
/// `currentFlatDesignState`: canvasDesign in the canvas category, else printDesign.
DesignSlot currentFlatSlot(const BuyState& state);
const FlatDesign& currentFlatDesign(const BuyState& state);
void setCurrentFlatDesign(BuyState& state, FlatDesign design);
/// A copy of the design `slot` holds.
SlotDesign slotDesign(const BuyState& state, DesignSlot slot);
/// singleCustom, collage or artPanel (any other slot gives collage).
const CollageDesign& collageDesign(const BuyState& state, DesignSlot slot);
void setCollageDesign(BuyState& state, DesignSlot slot, CollageDesign design);

// ---- openings and their placements ------------------------------------------------------------------
/// The placement of opening `cell` of the current design; the empty placement beyond a layout's list. A
/// plain single frame, a print and a canvas answer their one placement for every cell.
Placement currentPlacement(const BuyState& state, int cell);
/// Stores `placement` as given in opening `cell` of the current design (a layout's list grows with empty
/// placements up to it; a one-opening design stores it whatever the cell). Clamping is the caller's.
void setCurrentPlacement(BuyState& state, int cell, const Placement& placement);
/// The number of photo openings of the current design (1 for a plain single frame, a print or a canvas).
int cellCount(const BuyState& state);
/// `selectedCell` limited to 0 ... cellCount − 1 (0 when there are no openings).
void clampSelectedCell(BuyState& state);

// ---- frame, layout and wording ----------------------------------------------------------------------
/// The frame of the current design; none for print, canvas and wall art, or an unknown frame.
std::optional<FrameStyle> currentFrameStyle(const BuyState& state);
/// The moulding width of the current frame, 0 without one.
double currentFrameWidth(const BuyState& state);
/// That frame's swatch picture; null without a frame or a readable file.
QImage currentFrameSwatch(const BuyState& state);
/// The stored custom layout the design of `kind` names; none for print and canvas.
std::optional<CustomLayout> activeCustomLayout(const BuyState& state, ProductKind kind);
bool currentDesignUsesCustomLayout(const BuyState& state);
/// The text boxes of the layout slot's custom layout.
std::vector<LayoutText> layoutTextBoxes(const BuyState& state);
/// One text box with `design`'s wording, turned by `degrees`; none when the wording is blank.
std::optional<RenderedText> renderedLayoutText(const LayoutText& box, const CollageDesign& design,
                                               std::int64_t degrees);
/// Every text box of the layout slot's custom layout that has wording, turned by its rotation.
std::vector<RenderedText> layoutTexts(const BuyState& state);

// ---- openings as drawn ------------------------------------------------------------------------------
/// The layout slot's openings for `rects` (from CollageDesign::outerSize of that slot).
std::vector<RenderedCell> renderedLayoutCells(const BuyState& state, const std::vector<QRectF>& rects);
/// The cluster's geometry with the current frame's width.
DesignGeometry clusterOuterSize(const BuyState& state);
/// The cluster's frames for `rects`, one per rectangle.
std::vector<RenderedCell> renderedCells(const BuyState& state, const std::vector<QRectF>& rects);
RenderedCell renderedClusterCell(const BuyState& state, const QRectF& rect, int index);

// ---- size, content, cluster photo size --------------------------------------------------------------
/// Width and height in inches of the current design as hung.
QSizeF outerSize(const BuyState& state);
/// True as soon as the current design shows one photo (or, on a layout, wording).
bool isDesignFilled(const BuyState& state);
double clusterLargestPhoto(const BuyState& state);
/// Writer: sets the cluster's photo size (built-in grid) or overall size (custom layout).
void setClusterLargestPhoto(BuyState& state, double inches);

// ---- frame and mount fields of the current framed design (`framedDesignField`) ----------------------
// For print, canvas and wall art they read none / false / 0 and writes are dropped.
std::optional<QUuid> currentFrameID(const BuyState& state);
void setCurrentFrameID(BuyState& state, std::optional<QUuid> id);
std::optional<QUuid> currentMountColourID(const BuyState& state);
void setCurrentMountColourID(BuyState& state, std::optional<QUuid> id);
bool currentDoubleMount(const BuyState& state);
void setCurrentDoubleMount(BuyState& state, bool value);
double currentMountInches(const BuyState& state);
void setCurrentMountInches(BuyState& state, double inches);
MountMode mountMode(const BuyState& state);
/// Writer: none clears the mount; single and double put in BuyState::defaultMountInches when it is 0; a
/// cluster loses its per-frame mounts.
void setMountMode(BuyState& state, MountMode mode);
MountStyle currentMountStyle(const BuyState& state);
MountStyle wallArtMountStyle(const BuyState& state);
/// The settings' default frame, else the first frame.
std::optional<FrameStyle> defaultFrameStyle(const BuyState& state);
/// The settings' default mount colour, else the first.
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
